/*
 * Overwrites PHP blocks with spaces one for one, so the remaining markup keeps its lines and
 * columns; a block left open continues on the next line.
 */
#include "engine/phpblocks.h"

#include "foundation/textmatch.h"

bool blankPhpBlocks(std::vector<std::u16string>& lines)
{
    bool inside = false;
    bool found = false;
    for (auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (!inside) {
                std::u16string_view rest = std::u16string_view(line).substr(i);
                if (!TextMatch::startsWith(rest, u"<?php", true) && !rest.starts_with(u"<?=")) continue;
                inside = found = true;
            }
            if (line[i] == u'?' && i + 1 < line.size() && line[i + 1] == u'>') {
                line[i] = line[i + 1] = u' ';
                // Together with the loop's own step this passes both characters of "?>".
                ++i;
                inside = false;
                continue;
            }
            line[i] = u' ';
        }
    }
    return found;
}
