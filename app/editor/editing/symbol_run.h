#pragma once

#include "platform/richtext/rich_text_box.h"

namespace tunvale::editor {

// The paragraph that holds `position`: where its text starts, and where it ends before its break.
struct ParagraphSpan {
    int start = 0;
    int end = 0;
};
ParagraphSpan ParagraphAround(const platform::RichTextBox& box, int position);

// Moves the caret left until it no longer stands in a run of the symbol font, so that a click never
// leaves it among the characters of one symbol. At a paragraph start the caret reads the character
// after it, so the walk stops there.
void MoveCaretBeforeSymbolRun(platform::RichTextBox& editor);

// Moves the caret right until it no longer stands in a run of the symbol font, past the note the run
// belongs to. The walk stays in the caret's paragraph: at its start the caret reads the character
// after it, and its end is as far as a run can go.
void MoveCaretAfterSymbolRun(platform::RichTextBox& editor);

} // namespace tunvale::editor
