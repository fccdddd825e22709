#pragma once
// Search > Find Matching Tag: from the tag at the caret of the focused edit
// view to its matching end or start tag, counting the tags of the same name
// between them.

class TZorpQEForm;

void SearchFindMatchingTagClick(TZorpQEForm& window);
