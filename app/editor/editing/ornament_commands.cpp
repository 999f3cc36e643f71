/*
 * Turns ornament items into strings of symbol-font letters and writes them into the editor.
 * replaceOrnament first asks FontsAllowed about the format the new text will take, and only then
 * opens an undo step in which StripOrnaments shrinks the selection to its last character, deletes
 * the run of note-bound signs that runStart finds before it, and the ornament is written where the
 * run was. The single marks go in through insertAfterNote, and their characters are worked out
 * from the GlyphDescriptor of the note before the caret. probe_ reads characters and formats, so
 * the editor's selection is never moved just to look.
 */
#include "app/editor/editing/ornament_commands.h"

#include "app/editor/editing/font_limit.h"
#include "app/editor/editing/symbol_run.h"
#include "app/notation/notation_chars.h"
#include "platform/desktop/prompts.h"

namespace tunvale::editor {

using notation::DecodeNoteGlyph;
using notation::GlyphDescriptor;
using notation::NoteFontFamily;
using notation::SymbolFontFamily;

namespace {

void inform(const QString& text) { platform::Prompts::current().information(text); }

// Any index outside the list gives nullopt, so each caller ignores items it does not know.
std::optional<QString> pick(const QStringList& texts, int index)
{
    if (index < 0 || index >= texts.size())
        return std::nullopt;
    return texts[index];
}

// The fonts of the narrow spaces and bar lines: half (0) and a quarter (1) of the usual width.
const QString& narrowFont(int index) { return notation::GraceFontFamilies[std::size_t(index)]; }

// Beside the key a time signature has a size of its own, in points.
constexpr int kKeyLineTimeSignatureSize = 18;

} // namespace

namespace ornaments {

std::optional<QString> Mordent(int index)
{
    return pick(
        { QStringLiteral("BF"), QStringLiteral("CF"), QStringLiteral("DFFF"), QStringLiteral("EFFF") },
        index);
}

std::optional<QString> Staccato(int index)
{
    return pick({ QStringLiteral("G"), QStringLiteral("H") }, index);
}

std::optional<QString> Turn(int index)
{
    return pick({ QStringLiteral("JFF"), QStringLiteral("KFF") }, index);
}

std::optional<QString> Trill(int durIndex)
{
    // A quarter or longer gives the trill five more notes, an eighth two.
    return pick({ QStringLiteral("IFFFFF"), QStringLiteral("IFF") }, durIndex);
}

} // namespace ornaments

OrnamentCommands::OrnamentCommands(
    platform::RichTextBox& editor, platform::RichTextBox& probe, UndoEngine& undo, NoteCommands& notes)
    : editor_(editor)
    , undo_(undo)
    , notes_(notes)
    , probe_(probe)
{
}

bool OrnamentCommands::StripOrnaments()
{
    const int length = editor_.SelLength();
    if (length == 0) {
        inform(QStringLiteral("请选择需要格式的字符！"));
        return false;
    }
    // With 3 characters selected from 10, the note is 12; if signs stand at 9, 10 and 11, runStart
    // gives 9, the three are selected and deleted, and the caret is left at 9, just before the
    // note.
    const int note = editor_.SelStart() + length - 1;
    if (length > 1)
        editor_.select(note, 1);
    const int start = runStart(note);
    editor_.select(start, note - start);
    editor_.setSelFontName(NoteFontFamily);
    undo_.Get_SelJPFormBegin_and_SelJPToEnd();
    editor_.setSelText(QString());
    return true;
}

int OrnamentCommands::runStart(int note)
{
    // A dynamic or tempo term before the signs stays: it is no part of the note.
    int start = note;
    // Walks left over consecutive note-bound signs and stops at position 0 or at the first
    // character that is not one.
    while (start > 0 && NoteBoundSignAt(editor_, start - 1))
        --start;
    return start;
}

platform::RunFormat OrnamentCommands::formatAt(int start, int note)
{
    // Typing once the run is gone: the character before, or at a paragraph's start the note.
    if (start > 0)
        probe_.select(start - 1, 1);
    // The note is the fallback when the run starts its paragraph, or when selecting the character
    // before it did not give a one-character selection.
    if (start == 0 || probe_.SelLength() != 1)
        probe_.select(note, 1);
    return probe_.insertionFormat();
}

void OrnamentCommands::removeOrnaments()
{
    undo_.RecordStep([this] { StripOrnaments(); });
}

void OrnamentCommands::replaceOrnament(const QString& ornament)
{
    // Fonts are checked only when something is selected. With no selection, StripOrnaments inside
    // the step shows its prompt and returns false, so nothing changes.
    if (const int length = editor_.SelLength(); length > 0) {
        const int note = editor_.SelStart() + length - 1;
        const int start = runStart(note);
        platform::RunFormat format = formatAt(start, note);
        format.font = SymbolFontFamily;
        // The range checked is the run that will go, from start up to the note, with the symbol
        // font put into the format the new text will take. A refusal returns before RecordStep, so
        // no undo step is left behind.
        if (!FontsAllowed(editor_, start, note - start, { format }))
            return;
    }
    undo_.RecordStep([&] {
        if (!StripOrnaments())
            return;
        editor_.setSelFontName(SymbolFontFamily);
        undo_.Get_SelJPFormBegin_and_SelJPToEnd();
        editor_.setSelText(ornament);
        // The new text leaves the caret after the ornament; stepping back by its length puts it
        // before it, so "JFF" written up to 12 leaves the caret at 9.
        editor_.setSelStart(editor_.SelStart() - int(ornament.size()));
    });
}

void OrnamentCommands::insertFermata() { replaceOrnament(ornaments::Fermata); }

void OrnamentCommands::insertMordent(int index)
{
    if (const auto text = ornaments::Mordent(index))
        replaceOrnament(*text);
}

void OrnamentCommands::insertStaccato(int index)
{
    if (const auto text = ornaments::Staccato(index))
        replaceOrnament(*text);
}

void OrnamentCommands::insertAccent() { replaceOrnament(ornaments::Accent); }

void OrnamentCommands::insertTurn(int index)
{
    if (const auto text = ornaments::Turn(index))
        replaceOrnament(*text);
}

void OrnamentCommands::insertTrill()
{
    const int length = editor_.SelLength();
    if (length == 0) {
        StripOrnaments(); // tells the user to select the note
        return;
    }
    // The note is tested before its run goes, so a refused trill costs the note nothing.
    const auto trill = ornaments::Trill(descriptorAt(editor_.SelStart() + length - 1).DurIndex);
    if (!trill) {
        inform(QStringLiteral("颤音请用于格式八分、四分及以上时长的音符！"));
        return;
    }
    replaceOrnament(*trill);
}

GlyphDescriptor OrnamentCommands::descriptorAt(int position)
{
    probe_.select(position, 1);
    const QString text = probe_.SelText();
    // A position with no single character to read gives a default descriptor.
    if (text.size() != 1)
        return {};
    // The second argument tells DecodeNoteGlyph whether the character is in the note font.
    return DecodeNoteGlyph(text.front().unicode(), probe_.SelFontName() == NoteFontFamily);
}

void OrnamentCommands::insertAfterNote(const QString& text, const QString& font)
{
    // The check starts from the format at the caret and changes only the font when one is given,
    // so FontsAllowed sees what the replaced range would hold.
    platform::RunFormat format = editor_.insertionFormat();
    if (!font.isEmpty())
        format.font = font;
    if (!FontsAllowed(editor_, editor_.SelStart(), editor_.SelLength(), { format }))
        return;
    undo_.RecordStep([&] {
        undo_.Get_SelJPFormBegin_and_SelJPToEnd();
        if (!font.isEmpty())
            editor_.setSelFontName(font);
        editor_.setSelText(text);
    });
}

void OrnamentCommands::insertBreathMark()
{
    const GlyphDescriptor d = notes_.descriptorBeforeCaret();
    // Each duration step adds 5 and an arc to the right adds 30: DurIndex 2 with ArcRight 1 gives
    // 0x6300 + 10 + 30 = 0x6328.
    insertAfterNote(QString(QChar(char16_t(0x6300 + 5 * d.DurIndex + 30 * d.ArcRight))), QString());
}

void OrnamentCommands::insertNarrowSpace(int index)
{
    if (index < 0 || index > 1)
        return;
    // A note under an arc takes the other character, in the same narrow font.
    const bool underArc = notes_.descriptorBeforeCaret().ArcRight != 0;
    insertAfterNote(underArc ? QStringLiteral(")") : QStringLiteral("("), narrowFont(index));
}

void OrnamentCommands::insertNarrowBarLine(int index)
{
    if (index < 0 || index > 1)
        return;
    const bool underArc = notes_.descriptorBeforeCaret().ArcRight != 0;
    insertAfterNote(underArc ? QStringLiteral("%") : QStringLiteral("$"), narrowFont(index));
}

void OrnamentCommands::insertGlide(int index)
{
    if (index < 0 || index > 1)
        return;
    if (!undo_.CaretOnNotationLine()) {
        inform(QStringLiteral("必须插入到简谱行!"));
        return;
    }
    insertAfterNote(QString(QChar(char16_t(notation::GlideGlyph::First + index))), QString());
}

void OrnamentCommands::insertTimeSignature(int index)
{
    if (index < 0 || index > 7)
        return;
    // Both line numbers are compared counting from one, hence the +1 on LineFromChar.
    const bool keyLine = editor_.LineFromChar(editor_.SelStart()) + 1 == FindKeyLine(editor_);
    // Off both the key line and a notation line the command does nothing, and no prompt is shown.
    if (!keyLine && !undo_.CaretOnNotationLine())
        return;
    platform::RunFormat format = editor_.insertionFormat();
    format.font = NoteFontFamily;
    // The half-point size, 36 here, goes into the checked format so that FontsAllowed sees the 18
    // points that setSelFontSize applies below.
    if (keyLine)
        format.halfPoints = kKeyLineTimeSignatureSize * 2;
    if (!FontsAllowed(editor_, editor_.SelStart(), editor_.SelLength(), { format }))
        return;
    undo_.RecordStep([&] {
        undo_.Get_SelJPFormBegin_and_SelJPToEnd();
        editor_.setSelFontName(NoteFontFamily);
        if (keyLine)
            editor_.setSelFontSize(kKeyLineTimeSignatureSize);
        // The key line's characters start at 0x62BA and a notation line's at 0x62AA: index 3 gives
        // 0x62BD or 0x62AD.
        editor_.setSelText(QString(QChar(char16_t((keyLine ? 0x62BA : 0x62AA) + index))));
    });
}

} // namespace tunvale::editor
