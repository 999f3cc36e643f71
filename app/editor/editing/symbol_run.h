#pragma once

#include "platform/richtext/edit_rule.h"
#include "platform/richtext/rich_text_box.h"

#include <optional>

namespace tunvale::editor {

// The paragraph that holds `position`: where its text starts, and where it ends before its break.
struct ParagraphSpan {
    int start = 0;
    int end = 0;
};
ParagraphSpan ParagraphAround(const platform::RichTextBox& box, int position);

// Whether the display line that holds `position` is a notation line.
bool NotationLineAt(const platform::RichTextBox& box, int position);

// Whether the character at `position` is a sign of the symbol font that belongs to the note after it.
bool NoteBoundSignAt(const platform::RichTextBox& box, int position);

// Moves the caret left until it no longer stands in a run of the symbol font, so that a click never
// leaves it among the characters of one symbol. A selection that lies within the signs of one note on a
// notation line goes first, the caret where it began; any other selection stays as the user made it.
// At a paragraph start the caret reads the character after it, so the walk stops there.
void MoveCaretBeforeSymbolRun(platform::RichTextBox& editor);

// Moves the caret right until it no longer stands in a run of the symbol font, past the note the run
// belongs to. The walk stays in the caret's paragraph: at its start the caret reads the character
// after it, and its end is as far as a run can go.
void MoveCaretAfterSymbolRun(platform::RichTextBox& editor);

// What the user's edits keep whole on notation lines.
// - Backspace with nothing selected takes the run of symbol characters (ornaments and marks alike)
//   before the character it removes; Delete, at such a run, takes the run and the note after it.
// - The signs that belong to a note (ornament letters, their filler, the accent, the fermata) stand
//   before it: a run of them and the character after it in the same paragraph are one group. A
//   selection whose edge would cut a group takes all of it, never more than the paragraph that holds
//   it; so do the keys above where they would break a run. Marks (dynamics, tempo terms) are
//   characters like any other there.
// - A caret the user moves, or the moving end of a selection, never stands inside a group: it goes
//   before the run, or past the note where that would take back a move forward.
// - Text typed or pasted over a selection takes the format of its first character outside the symbol
//   font, so it never turns into symbols.
// A run that ends its paragraph has no note, so an edge or a caret behind it cuts nothing.
class SymbolRunRule final : public platform::EditRule
{
public:
    explicit SymbolRunRule(const platform::RichTextBox& editor);

    std::pair<int, int> removal(int start, int end, Removal what) override;
    int caret(int from, int to) override;
    int replacementFormatAt(int start, int end) override;

private:
    struct Group {
        int start = 0; // the first sign
        int note = 0; // the character after the run, or the paragraph's end
        int end = 0; // after the note
    };
    // The group that `position` stands inside, after its first sign and up to its note.
    std::optional<Group> groupAround(int position) const;

    const platform::RichTextBox& editor_;
};

} // namespace tunvale::editor
