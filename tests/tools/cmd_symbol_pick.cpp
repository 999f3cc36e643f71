/*
 * Loads a score into a bare main window that has only the editing and symbol parts, selects START
 * and LEN, opens the symbol picker with the D_word action, and replays steps while the picker
 * stays open; steps left over once it closes are ignored. A step is an undo, a key press, or a
 * palette pick made as a user would: tab, options, a click at the cell centre, then Insert. At the
 * end the editor's RTF is written to OUT, followed by the characters of the paragraph at START,
 * the caret, the size box text and the undo count. A temporary user folder, optionally seeded with
 * a given Note.ini, holds the palette's configuration for this run.
 */
#include "tests/tools/command_registry.h"
#include "tests/tools/key_presses.h"
#include "tests/tools/rtf_runs_printout.h"
#include "tests/tools/score_loading.h"

#include "app/editor/parts/main_form_editing.h"
#include "app/editor/parts/main_form_symbols.h"
#include "app/editor/window/main_form.h"
#include "app/frame/process_state.h"
#include "app/frame/score_file_commands.h"
#include "components/symbolpick/palette_model.h"
#include "platform/desktop/notation_fonts.h"
#include "platform/settings/program_folder.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>

namespace {

using namespace tunvale;
using symbolpick::PaletteModel;

// One pick: entry `number` of kind `kind`, with the palette's options as given.
struct Pick {
    // 1-based tab of the palette; pickInPalette accepts 1 to kindCount and selects tab kind - 1.
    int kind = 0;
    // Matched against each entry's number field, not its position in the kind's list.
    int number = 0;
    bool bold = false;
    // Unset leaves the size box unchecked; "/s" with no digits sets it to an empty string, which
    // still checks the box.
    std::optional<QString> size;
    // Applied only when the palette shows its raise checkbox.
    bool raise = false;
};

// Accepts "K/N" followed by any run of /b, /u and /s with optional digits and dots, e.g.
// "3/12/b/s14" gives kind 3, entry 12, bold, size "14"; a repeated /s keeps the last one, and any
// other token gives nullopt, which the caller reports as an unknown step.
std::optional<Pick> parsePick(const QString& token)
{
    static const QRegularExpression shape(QStringLiteral(R"(^(\d+)/(\d+)((?:/b|/s[0-9.]*|/u)*)$)"));
    const QRegularExpressionMatch m = shape.match(token);
    if (!m.hasMatch())
        return std::nullopt;
    Pick pick;
    pick.kind = m.captured(1).toInt();
    pick.number = m.captured(2).toInt();
    for (const QString& option : m.captured(3).split(u'/', Qt::SkipEmptyParts)) {
        if (option == QStringLiteral("b"))
            pick.bold = true;
        else if (option == QStringLiteral("u"))
            pick.raise = true;
        else
            pick.size = option.mid(1);
    }
    return pick;
}

// Picks in the palette as the user does: the kind's tab, the options, the cell, then Insert.
bool pickInPalette(editor::MainForm& form, const Pick& pick)
{
    // Reads the palette model from the Note.ini that ProgramFolder finds, and fails with a message
    // when the palette widget is missing, the kind is out of range or no entry has the number.
    auto* palette = form.findChild<QWidget*>(QStringLiteral("GetNote"));
    const PaletteModel model
        = PaletteModel::fromFile(platform::ProgramFolder::find(QStringLiteral("Note.ini")));
    if (!palette || pick.kind < 1 || pick.kind > model.kindCount()) {
        scoretool::err(QStringLiteral("no kind %1 in the palette").arg(pick.kind));
        return false;
    }
    const auto& entries = model.kind(pick.kind).entries;
    const auto entry = std::find_if(
        entries.begin(), entries.end(), [&pick](const auto& e) { return e.number == pick.number; });
    if (entry == entries.end()) {
        scoretool::err(QStringLiteral("no entry %1 in kind %2").arg(pick.number).arg(pick.kind));
        return false;
    }
    palette->findChild<QTabBar*>(QStringLiteral("TabStrip1"))->setCurrentIndex(pick.kind - 1);
    palette->findChild<QCheckBox*>(QStringLiteral("Check2"))->setChecked(pick.bold);
    palette->findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(pick.size.has_value());
    if (pick.size)
        palette->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(*pick.size);
    auto* raise = palette->findChild<QCheckBox*>(QStringLiteral("Check3"));
    raise->setChecked(pick.raise && raise->isVisible());

    auto* canvas = palette->findChild<QLabel*>(QStringLiteral("PicMdi"));
    // The cell is the entry's index in its kind's list, so the clicked position follows list
    // order, not the entry's number.
    const int cell = int(entry - entries.begin());
    // Cell geometry is in twips; at 96 logical dpi a pixel is 1440 / 96 = 15 twips, so a cell
    // centre 300 twips across lands at pixel 20; the factor is kept at least 1 for very high dpi.
    const double twipsPerPixel = std::max(1, qRound(1440.0 / canvas->logicalDpiX()));
    const QPointF centre = (PaletteModel::cellTopLeft(cell)
                               + QPointF(PaletteModel::CellWidth / 2.0, PaletteModel::CellHeight / 2.0))
        / twipsPerPixel;
    // A press and then a release are sent straight to the canvas at the cell centre; the release
    // carries no held buttons.
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, centre, canvas->mapToGlobal(centre), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &event);
    }
    palette->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    // Pending events are processed after Insert so the insertion has reached the editor before the
    // next step.
    QCoreApplication::processEvents();
    return true;
}

// Each character of the paragraph that holds `position`: its place, code and format.
void printParagraph(const platform::RichContent& content, int position)
{
    int start = 0;
    for (const platform::RichParagraph& paragraph : content) {
        int length = 0;
        for (const platform::TextRun& run : paragraph.runs)
            length += int(run.text.size());
        if (position < start + length + 2 || &paragraph == &content.back()) {
            int at = start;
            for (const platform::TextRun& run : paragraph.runs) {
                for (const QChar c : run.text) {
                    scoretool::out(
                        QStringLiteral("char %1 U+%2 %3 %4 %5 %6")
                            .arg(at++)
                            .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'))
                            .arg(run.format.font)
                            .arg(run.format.halfPoints)
                            .arg(run.format.bold ? 1 : 0)
                            .arg(run.format.offset));
                }
            }
            return;
        }
        start += length + 2;
    }
}

int symbolPick(const QStringList& args)
{
    const QString usage
        = QStringLiteral("usage: scoretool symbol-pick IN [--ini NOTE.INI] --sel START LEN TOKEN... OUT.rtf");
    QStringList rest = args;
    if (rest.size() < 5) {
        scoretool::err(usage);
        return 2;
    }
    // The first argument is IN and the last is OUT; between them may come an optional --ini pair,
    // then --sel START LEN, then the steps.
    const QString in = rest.takeFirst();
    const QString out = rest.takeLast();
    scoretool::SetDataOutput(out);
    QString ini;
    if (rest.value(0) == QStringLiteral("--ini") && rest.size() >= 2) {
        ini = rest[1];
        rest.remove(0, 2);
    }
    if (rest.size() < 3 || rest[0] != QStringLiteral("--sel")) {
        scoretool::err(usage);
        return 2;
    }
    const int start = rest[1].toInt();
    const int length = rest[2].toInt();
    rest.remove(0, 3);

    // The palette reads "Note.ini" from the user folder first: a folder of this run's own.
    QTemporaryDir userFolder;
    platform::ProgramFolder::overrideUserDir(userFolder.path());
    // The folder is new, so a failed copy means the given file could not be read.
    if (!ini.isEmpty() && !QFile::copy(ini, userFolder.filePath(QStringLiteral("Note.ini")))) {
        scoretool::err(QStringLiteral("cannot read %1").arg(ini));
        return 1;
    }
    platform::loadNotationFonts();
    editor::MainForm form;
    form.addPart<editor::MainFormEditing>();
    auto& symbols = form.addPart<editor::MainFormSymbols>();
    form.show();
    notation::DrumStore drums;
    QString error;
    if (!scoretool::LoadScore(in, form.editor(), frame::Process().ScoreHeader, drums, error)) {
        scoretool::err(error);
        return 1;
    }
    // A pick is measured on the score's page, as in the window once it has laid the score's margins on.
    const notation::ScoreHeader& header = frame::Process().ScoreHeader;
    form.editor().setPage(frame::ScorePage(header.LeftSpace, header.RightSpace));
    editor::UndoEngine& undo = form.part<editor::MainFormEditing>().undo();
    // Undo history is cleared after loading, so the printed count covers only the steps.
    undo.Reset();
    form.editor().select(start, length);
    form.action(QStringLiteral("D_word"))->trigger();

    while (symbols.SymbolPickerOpen() && !rest.isEmpty()) {
        const QString token = rest.takeFirst();
        bool done = true;
        if (token == QStringLiteral("undo")) {
            // A "key" with nothing after it falls through to parsePick, fails there and is
            // reported as an unknown step.
            done = scoretool::PressKeys(form, QStringLiteral("Ctrl+Z"));
        } else if (token == QStringLiteral("key") && !rest.isEmpty()) {
            done = scoretool::PressKeys(form, rest.takeFirst());
        } else if (const std::optional<Pick> pick = parsePick(token)) {
            done = pickInPalette(form, *pick);
        } else {
            scoretool::err(QStringLiteral("unknown step %1\n").arg(token) + usage);
            return 2;
        }
        // A step that fails ends the run with 2; its message has already been printed.
        if (!done)
            return 2;
    }
    undo.FlushSnapshot();

    const QString rtf = form.editor().TextRTF();
    // The RTF string is written as Latin-1 bytes.
    if (!scoretool::WriteOutputFile(out, rtf.toLatin1()))
        return 1;
    printParagraph(scoretool::WrittenContent(form.editor()), start);
    scoretool::out(QStringLiteral("caret %1").arg(form.editor().SelStart()));
    const auto* sizeBox = form.findChild<QLineEdit*>(QStringLiteral("Text1"));
    // The size box text is empty when no such box is found.
    scoretool::out(QStringLiteral("sizebox ") + (sizeBox ? sizeBox->text() : QString()));
    scoretool::out(QStringLiteral("undo %1").arg(undo.getUndoCount()));
    return 0;
}

} // namespace

SCORETOOL_COMMAND("symbol-pick",
    "IN [--ini NOTE.INI] --sel START LEN TOKEN... OUT.rtf  runs 特殊符号... on the window: "
    "K/N[/b][/sSIZE][/u] "
    "picks entry N of kind K, key NAME presses a key in the editor, undo is Ctrl+Z; prints the paragraph "
    "at START",
    symbolPick);
