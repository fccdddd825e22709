#pragma once
// PHP code in a document: the HTML checkers see the markup around it, with
// each PHP block ("<?php ... ?>", "<?= ... ?>") written as spaces.

#include <string>
#include <vector>

// True when the lines held PHP code, which is then blanked out.
bool blankPhpBlocks(std::vector<std::u16string>& lines);
