/*
 * Finds paragraphs, notation lines and note-bound signs in a RichTextBox, walks the caret across
 * symbol-font runs, and provides SymbolRunRule, the EditRule that widens removals and moves carets
 * so that a run of signs and the note after it stay one group. Every walk is bounded by
 * ParagraphAround, which changes the box's positions into QTextDocument positions to find the
 * block and changes them back.
 */
#include "app/editor/editing/symbol_run.h"

#include "app/notation/notation_chars.h"
#include "app/notation/play_order_key.h"

#include <QTextBlock>
#include <QTextDocument>

namespace tunvale::editor {

namespace {

bool SymbolAt(const platform::RichTextBox& box, int position)
{
    // Inside a paragraph the caret after a character reads that character's font.
    return box.fontNameAt(position + 1) == notation::SymbolFontFamily;
}

} // namespace

ParagraphSpan ParagraphAround(const platform::RichTextBox& box, int position)
{
    const QTextBlock block = box.document()->findBlock(box.toDocumentPosition(position));
    // The end is the position of the paragraph break: a block at 20 of length 6, five characters
    // and its break, spans 20 to 25.
    return { box.fromDocumentPosition(block.position()),
        box.fromDocumentPosition(block.position() + block.length() - 1) };
}

bool NotationLineAt(const platform::RichTextBox& box, int position)
{
    const int line = box.LineFromChar(position);
    // The line's first character supplies the font that IsNotationLine weighs together with the
    // line's text.
    return notation::IsNotationLine(box.LineText(line), box.fontNameAt(box.LineIndex(line)));
}

bool NoteBoundSignAt(const platform::RichTextBox& box, int position)
{
    const int code = box.document()->characterAt(box.toDocumentPosition(position)).unicode();
    // A character in the sign set counts only when it is also in the symbol font.
    return notation::NoteBoundSign::contains(code) && SymbolAt(box, position);
}

void MoveCaretBeforeSymbolRun(platform::RichTextBox& editor)
{
    // A selection is dropped only when every character in it is a note-bound sign and it starts on
    // a notation line; otherwise the function returns and touches nothing.
    if (const int start = editor.SelStart(), end = start + editor.SelLength(); end > start) {
        int position = start;
        while (position < end && NoteBoundSignAt(editor, position))
            ++position;
        if (position < end || !NotationLineAt(editor, start))
            return;
        editor.setSelStart(start);
    }
    while (editor.SelFontName() == notation::SymbolFontFamily
        && ParagraphAround(editor, editor.SelStart()).start != editor.SelStart())
        editor.setSelStart(editor.SelStart() - 1);
}

void MoveCaretAfterSymbolRun(platform::RichTextBox& editor)
{
    const ParagraphSpan paragraph = ParagraphAround(editor, editor.SelStart());
    // A caret at the paragraph's start never moves, and the walk never passes the paragraph's end.
    while (editor.SelStart() > paragraph.start && editor.SelStart() < paragraph.end
        && editor.SelFontName() == notation::SymbolFontFamily)
        editor.setSelStart(editor.SelStart() + 1);
}

SymbolRunRule::SymbolRunRule(const platform::RichTextBox& editor)
    : editor_(editor)
{
}

std::pair<int, int> SymbolRunRule::removal(int start, int end, Removal what)
{
    // An empty range is returned as it is.
    if (start >= end)
        return { start, end };
    // The keys' own walks, over marks as over ornaments, within the caret's paragraph.
    const ParagraphSpan paragraph = ParagraphAround(editor_, what == Removal::CharBefore ? end : start);
    // Backspace with nothing selected: with 'x' at 4, signs at 5 and 6 and the note at 7, the
    // range 7 to 8 grows to 5 to 8, so the run goes with the removed character.
    if (what == Removal::CharBefore && start > paragraph.start && SymbolAt(editor_, start - 1)
        && NotationLineAt(editor_, end)) {
        while (start > paragraph.start && SymbolAt(editor_, start - 1))
            --start;
    } else if (what == Removal::CharAfter && start < paragraph.end && SymbolAt(editor_, start)
        && NotationLineAt(editor_, start)) {
        while (end < paragraph.end && SymbolAt(editor_, end))
            ++end;
        // The +1 takes the note after the run, but never the paragraph break.
        end = std::min(end + 1, paragraph.end);
    }
    // A start that falls inside a group moves back to the group's first sign.
    if (const auto group = groupAround(start))
        start = group->start;
    // Backspace behind a run takes the run and leaves its note; a selection that ends there takes both.
    if (const auto group = groupAround(end); group && (what == Removal::Selection || end < group->note))
        end = group->end;
    return { start, end };
}

int SymbolRunRule::caret(int from, int to)
{
    const auto group = groupAround(to);
    if (!group)
        return to;
    // For a group with signs from 5 and its note at 7 (end 8), a move from 5 to 6 goes on to 8,
    // while a move from 4 or from 7 to 6 goes back to 5.
    return to > from && group->start <= from ? group->end : group->start;
}

int SymbolRunRule::replacementFormatAt(int start, int end)
{
    // This is the first position from start, within the range and the paragraph, that is not in
    // the symbol font; start is returned when every character there is a symbol.
    const int last = std::min(end, ParagraphAround(editor_, start).end);
    int position = start;
    while (position < last && SymbolAt(editor_, position))
        ++position;
    return position < last ? position : start;
}

std::optional<SymbolRunRule::Group> SymbolRunRule::groupAround(int position) const
{
    const ParagraphSpan paragraph = ParagraphAround(editor_, position);
    // Only a position strictly inside the paragraph that follows a sign on a notation line can be
    // in a group.
    if (position <= paragraph.start || position >= paragraph.end || !NoteBoundSignAt(editor_, position - 1)
        || !NotationLineAt(editor_, position - 1))
        return std::nullopt;
    Group group { position - 1, position, position };
    while (group.start > paragraph.start && NoteBoundSignAt(editor_, group.start - 1))
        --group.start;
    while (group.note < paragraph.end && NoteBoundSignAt(editor_, group.note))
        ++group.note;
    // When the run reaches the paragraph's end, note and end are both that end, so the group has
    // no note to take.
    group.end = std::min(group.note + 1, paragraph.end);
    return group;
}

} // namespace tunvale::editor
