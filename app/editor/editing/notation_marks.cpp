/*
 * Maps menu item indexes to characters and puts them in at the caret through
 * NoteCommands::replaceSelection. The tempo, dynamics and voice-mark inserters each look their
 * character up first and do nothing for an unknown index; dynamics and voice marks also stop with
 * a prompt when UndoEngine says the caret is off a notation line. The key command checks the
 * caret's line against FindKeyLine, runs the caller's picker, and writes the picker's text as one
 * UndoEngine step.
 */
#include "app/editor/editing/notation_marks.h"

#include "app/notation/notation_chars.h"
#include "platform/desktop/prompts.h"

namespace tunvale::editor {

using notation::NoteFontFamily;
using notation::SymbolFontFamily;

std::optional<QChar> TempoTermChar(int index)
{
    // Indexes 0 to 13 map onto consecutive glyphs from TempoGlyph::First; 14, negatives and
    // anything past 15 give nothing.
    if (index >= 0 && index <= 13)
        return QChar(char16_t(notation::TempoGlyph::First + index));
    if (index == 15)
        return QChar(char16_t(notation::TempoGlyph::ScoreTempo));
    return std::nullopt;
}

std::optional<QChar> DynamicsChar(int index)
{
    // The items run on past their two separators, 10 and 13.
    if (index >= 0 && index <= 9)
        return QChar(char16_t(42 + index));
    // The offsets close the gaps: 9 gives 51, 11 gives 52, 12 gives 53 and 14 gives 54, so the
    // characters stay consecutive although the items skip 10 and 13.
    if (index == 11 || index == 12)
        return QChar(char16_t(41 + index));
    if (index >= 14 && index <= 16)
        return QChar(char16_t(40 + index));
    return std::nullopt;
}

std::optional<QChar> VoiceMarkChar(int index)
{
    if (index < 0 || index > 2)
        return std::nullopt;
    return QChar(char16_t(notation::VoiceGlyph::First + index));
}

NotationMarks::NotationMarks(platform::RichTextBox& editor, UndoEngine& undo, NoteCommands& notes)
    : editor_(editor)
    , undo_(undo)
    , notes_(notes)
{
}

// True means the insertion must stop, and the user has already been told why; false lets it go on.
bool NotationMarks::refusedOffNotationLine()
{
    if (undo_.CaretOnNotationLine())
        return false;
    platform::Prompts::current().information(QStringLiteral("请插入到简谱行!"));
    return true;
}

void NotationMarks::insertTempoTerm(int index)
{
    if (const auto c = TempoTermChar(index))
        notes_.replaceSelection(QString(*c), SymbolFontFamily, NoteFontFamily);
}

void NotationMarks::insertDynamics(int index)
{
    const auto c = DynamicsChar(index);
    // The index is checked first, so an unknown item never brings up the prompt.
    if (!c || refusedOffNotationLine())
        return;
    notes_.replaceSelection(QString(*c), SymbolFontFamily, NoteFontFamily);
}

void NotationMarks::insertVoiceMark(int index)
{
    const auto c = VoiceMarkChar(index);
    if (!c || refusedOffNotationLine())
        return;
    notes_.replaceSelection(QString(*c), NoteFontFamily);
}

void NotationMarks::Addstr(const QString& str)
{
    // Setting the start to the value it already has drops the selection, so the text goes in at
    // the caret beside any selected text.
    editor_.setSelStart(editor_.SelStart());
    notes_.replaceSelection(str, NoteFontFamily);
}

void NotationMarks::insertKey(QString& KeyPickText, const std::function<void()>& pickKey)
{
    // The +1 brings the caret's line into the numbering that FindKeyLine returns.
    const int caretLine = editor_.LineFromChar(editor_.SelStart()) + 1;
    if (caretLine != FindKeyLine(editor_)) {
        platform::Prompts::current().information(QStringLiteral("音调请插入到 1= 后边，请定位好光标。"));
        return;
    }
    const QString selected = editor_.SelText();
    if (!selected.isEmpty())
        KeyPickText = selected;
    pickKey();
    // When KeyPickText is still empty after the picker, nothing is written and no undo step is
    // recorded.
    if (!KeyPickText.isEmpty())
        undo_.RecordStep([&] { editor_.setSelText(KeyPickText); });
}

} // namespace tunvale::editor
