#include "app/editor/editing/symbol_run.h"

#include "app/notation/notation_chars.h"
#include "app/notation/play_order_key.h"

#include <QTextBlock>
#include <QTextDocument>

namespace tunvale::editor {

ParagraphSpan ParagraphAround(const platform::RichTextBox& box, int position)
{
    const QTextBlock block = box.document()->findBlock(box.toDocumentPosition(position));
    return { box.fromDocumentPosition(block.position()),
        box.fromDocumentPosition(block.position() + block.length() - 1) };
}

bool NotationLineAt(const platform::RichTextBox& box, int position)
{
    const int line = box.LineFromChar(position);
    return notation::IsNotationLine(box.LineText(line), box.fontNameAt(box.LineIndex(line)));
}

SymbolRunRule::SymbolRunRule(const platform::RichTextBox& editor)
    : editor_(editor)
{
}

std::pair<int, int> SymbolRunRule::removal(int start, int end)
{
    if (start >= end)
        return { start, end };
    if (const auto group = groupAround(start))
        start = group->start;
    if (const auto group = groupAround(end))
        end = group->end;
    return { start, end };
}

int SymbolRunRule::caret(int position, bool stepRight)
{
    const auto group = groupAround(position);
    if (!group)
        return position;
    return stepRight ? group->end : group->start;
}

std::optional<SymbolRunRule::Group> SymbolRunRule::groupAround(int position)
{
    const ParagraphSpan paragraph = ParagraphAround(editor_, position);
    if (position <= paragraph.start || position >= paragraph.end || !symbolAt(position - 1)
        || !NotationLineAt(editor_, position - 1))
        return std::nullopt;
    Group group { position - 1, position };
    while (group.start > paragraph.start && symbolAt(group.start - 1))
        --group.start;
    while (group.end < paragraph.end && symbolAt(group.end))
        ++group.end;
    // The note after the run; a run that ends the paragraph has none.
    group.end = std::min(group.end + 1, paragraph.end);
    return group;
}

bool SymbolRunRule::symbolAt(int position) const
{
    // Inside a paragraph the caret after a character reads that character's font.
    return editor_.fontNameAt(position + 1) == notation::SymbolFontFamily;
}

} // namespace tunvale::editor
