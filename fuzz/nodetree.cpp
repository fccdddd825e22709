// Harness: the node-tree reader (the program's own XML subset, as the link
// lists, profiles and project files are stored) over a text, then the tree
// written back. Bit 0 of the first byte drops text nodes, bit 1 reads the
// whole input as children of the root.

#include "foundation/jknodeclassw.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    FileStoreW lines;
    StrStoreW* text = new StrStoreW(std::u16string_view(input.text()));
    lines.addString(&text, 0);

    unsigned flags = JkNodeClassW::FromStart;
    if (input.choice & 1) flags |= JkNodeClassW::DropText;
    if (input.choice & 2) flags |= JkNodeClassW::AsChildren;
    JkNodeClassW root;
    root.loadNodeTree(lines, flags);

    FileStoreW written;
    JkNodeClassW::JkNodeprintNodeTreeArgs args;
    args.output = &written;
    root.printNodeTree(args);
    return 0;
}
