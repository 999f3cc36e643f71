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

// Ornament letters and the other marks in the symbol font stand before the note they belong to: on a
// notation line, a run of them and the character after it in the same paragraph are one group. A
// removal whose edge would cut a group takes all of it, never more than the paragraph that holds it,
// and a caret never stands inside one: it goes before the run, or behind the note when a step to the
// right took it in. A run that ends its paragraph has no note, so an edge or a caret behind it cuts
// nothing.
class SymbolRunRule final : public platform::EditRule
{
public:
    explicit SymbolRunRule(const platform::RichTextBox& editor);

    std::pair<int, int> removal(int start, int end) override;
    int caret(int position, bool stepRight) override;

private:
    struct Group {
        int start = 0;
        int end = 0;
    };
    // The group that `position` stands inside, if any.
    std::optional<Group> groupAround(int position);
    bool symbolAt(int position) const;

    const platform::RichTextBox& editor_;
};

} // namespace tunvale::editor
