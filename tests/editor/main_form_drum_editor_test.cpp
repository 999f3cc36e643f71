/*
 * Drives the main window through its bar strip and the drum editor that the strip opens. It checks
 * what the editor locks, what it sends to the score, how it plays and which dialogs it opens. Each
 * test starts from the DrumEditorWindow fixture, which loads the sample score, shows the strip and
 * the window, and keeps pointers to the strip, the drums part and the undo engine. Tests open the
 * editor with openOn, then act on its controls, the window's actions and the shared drum stores.
 */
#include "app/drums/accompaniment_dialog.h"
#include "app/drums/bar_strip.h"
#include "app/drums/choice_list.h"
#include "app/drums/drum_editor.h"
#include "app/drums/drum_record_mime.h"
#include "app/drums/rap_dialog.h"
#include "app/drums/step_grid.h"
#include "app/drums/template_list.h"
#include "app/editor/parts/main_form_drum_editor.h"
#include "app/editor/parts/main_form_drums.h"
#include "app/editor/parts/main_form_editing.h"
#include "app/editor/parts/main_form_playback.h"
#include "app/editor/window/main_form.h"
#include "app/editor/window/main_toolbar.h"
#include "app/editor/window/status_panels.h"
#include "app/frame/process_state.h"
#include "platform/richtext/rich_text_edit.h"
#include "tests/editor/window_fixture.h"
#include "tests/tools/bar_line_edits.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace tunvale;
using drums::DrumEditor;
using notation::DrumRecord;
using platform::PromptAnswer;

// The process-wide drum stores, read by the window, the editor and these checks alike; XjDrums
// holds one record per bar, indexed from zero.
notation::DrumStores& stores() { return notation::ProcessDrumStores(); }

// The sample score of nine bars, the first eight with drums, in a window with the strip shown; the
// drum editor opened from the strip.
class DrumEditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = &window.load(window.sampleScore());
        // Triggering toggles the action, so it is triggered only when unchecked; a checked strip
        // stays shown.
        if (!form->action(QStringLiteral("GroupBar"), 0)->isChecked())
            form->action(QStringLiteral("GroupBar"), 0)->trigger();
        // A fixed size and a processed event queue lay out the strip's labels before at() reads
        // their centres.
        form->resize(1280, 900);
        form->show();
        QCoreApplication::processEvents();
        strip = &form->barStrip();
        drums = &form->part<editor::MainFormDrums>();
        undo = &form->part<editor::MainFormEditing>().undo();
    }
    void TearDown() override
    {
        // Edits clear this process-wide flag; setting it back lets the next test start from a
        // saved score.
        frame::Process().ScoreHeader.ScoreSaved = true;
        form->hide();
    }

    // Centre of the strip label of the zero-based bar `bar`, where the mouse events land.
    QPoint at(int bar) const { return strip->labelCentre(strip->labelOfBar(bar)); }
    DrumEditor& openOn(int bar)
    {
        QTest::mouseDClick(strip, Qt::LeftButton, {}, at(bar));
        // The part holds one editor object, so later openOn calls in a test return the same
        // editor, as the audition test relies on.
        DrumEditor* editor = form->part<editor::MainFormDrumEditor>().drumEditor();
        EXPECT_TRUE(editor && editor->isOpen());
        return *editor;
    }
    QString hint() const { return form->statusPanels().panelText(editor::StatusPanel::Hint); }
    playback::PlayCommands& play() const { return form->part<editor::MainFormPlayback>().commands(); }

    tunvale::testing::WindowTest window;
    editor::MainForm* form = nullptr;
    drums::BarStrip* strip = nullptr;
    editor::MainFormDrums* drums = nullptr;
    editor::UndoEngine* undo = nullptr;
};

TEST_F(DrumEditorWindow, TheEditorOpensOnABarAndLocksTheWindowUntilItCloses)
{
    DrumEditor& editor = openOn(4);
    // Both the edited bar and the editor's rhythms come from the record of the double-clicked bar.
    EXPECT_EQ(drums->operations().EditedBar, 4);
    EXPECT_EQ(editor.BuildDrumRecord().DrumRhythms, stores().XjDrums[4].DrumRhythms);
    EXPECT_FALSE(form->editorView()->isEnabled());
    EXPECT_FALSE(form->action(QStringLiteral("File"))->isEnabled());
    EXPECT_TRUE(form->toolbar().button(editor::ToolbarButton::Undo)->isEnabled()
        == undo->canUndo()); // the toolbar stays as it was

    // The Insert menu's item on another bar: kept at the question, the editor stays on bar 4.
    undo->setOnXj(6);
    // One queued Cancel answers the overwrite question; the later trigger finds no answers left
    // and goes on as OK.
    window.prompts->answers = { PromptAnswer::Cancel };
    form->action(QStringLiteral("instrDrum"))->trigger();
    EXPECT_EQ(window.prompts->texts(), QStringList { QStringLiteral("编辑界面有数据，覆盖它？") });
    EXPECT_EQ(drums->operations().EditedBar, 4);
    // A cancelled question leaves the editing copy equal to bar 4's record.
    EXPECT_TRUE(stores().DrumEdit == stores().XjDrums[4]);
    form->action(QStringLiteral("instrDrum"))->trigger(); // OK
    EXPECT_EQ(drums->operations().EditedBar, 6);

    editor.close();
    EXPECT_TRUE(form->editorView()->isEnabled());
    EXPECT_TRUE(form->action(QStringLiteral("File"))->isEnabled());
}

TEST_F(DrumEditorWindow, WhatTheEditorSendsIsOneUndoStepThatComesBackByteForByte)
{
    const notation::DrumStore loaded = stores().XjDrums;
    DrumEditor& editor = openOn(2);
    // One changed step makes the editor's record differ from the store, so the save has something
    // to write.
    editor.Label5->setStep(5, 9, true);
    editor.SaveJmD[2]->trigger(); // 原小节
    DrumRecord expected = editor.BuildDrumRecord();
    // The stored record is the editor's record with HaveDrum set to 1.
    expected.HaveDrum = 1;
    EXPECT_TRUE(stores().XjDrums[2] == expected);
    EXPECT_FALSE(frame::Process().ScoreHeader.ScoreSaved);
    // The bar box counts from one: the answer 9 targets XjDrums[8], the last of nine bars.
    window.prompts->inputs = { QStringLiteral("9") };
    editor.SaveJmD[3]->trigger(); // 另外小节...
    EXPECT_EQ(stores().XjDrums[8].HaveDrum, 1);
    // Two saves made two undo steps; undoing both restores the loaded records and empties the
    // stack.
    form->toolbar().button(editor::ToolbarButton::Undo)->trigger();
    form->toolbar().button(editor::ToolbarButton::Undo)->trigger();
    EXPECT_TRUE(stores().XjDrums == loaded);
    EXPECT_FALSE(undo->canUndo());

    // A bar number the score does not have, a cancelled box, a bar undone since the editor opened.
    window.prompts->inputs = { QStringLiteral("10"), std::nullopt };
    editor.SaveJmD[3]->trigger();
    editor.SaveJmD[3]->trigger();
    editor.Text1->clear();
    window.prompts->answers.clear();
    openOn(7);
    // Deleting two bars from bar 5 leaves at most seven, so bar 7, where the editor stands, no
    // longer exists.
    ASSERT_TRUE(tunvale::testing::DeleteBars(*form, 5, 2));
    ASSERT_LE(int(stores().XjDrums.size()), 7);
    // canUndo as 0 or 1 shows whether the refused save adds a step.
    const int stepsBefore = int(undo->canUndo());
    editor.SaveJmD[2]->trigger();
    EXPECT_EQ(window.prompts->beeps, 3);
    EXPECT_EQ(hint(), QStringLiteral("输入的简谱编号不正确！"));
    EXPECT_EQ(int(undo->canUndo()), stepsBefore);
}

TEST_F(DrumEditorWindow, AnAuditionLendsTheControlsToThePlayUntilItEnds)
{
    DrumEditor& editor = openOn(0);
    // Its end puts the caret back where it was, not where the last play began.
    frame::Process().ScoreHeader.PlaySelStart = 0;
    form->editor().setSelStart(25);
    const int caret = form->editor().SelStart();
    ASSERT_NE(caret, 0);
    editor.CmdAudition->click();
    EXPECT_TRUE(play().PlayBusy());
    EXPECT_EQ(play().mode, playback::PlayMode::PatternAudition);
    EXPECT_FALSE(editor.CmdAudition->isEnabled());
    // Each wait allows ten seconds: first for the player to stop, then for the strip to leave its
    // playing state.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !play().PlayBusy(); }, 10000));
    // The play timer's last look ends the play as the window shows it and puts the caret back.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !strip->isPlaying(); }, 10000));
    EXPECT_TRUE(editor.CmdAudition->isEnabled());
    EXPECT_EQ(form->editor().SelStart(), caret);

    // Refused while the melody plays: the controls come back at once.
    play().play(0);
    ASSERT_TRUE(play().PlayBusy());
    editor.myDrumList->setCurrentRow(0);
    editor.ModAudition->trigger();
    EXPECT_TRUE(editor.CmdAudition->isEnabled());
    play().stop();

    // Closed meanwhile, the editor takes nothing back, and reopens with its controls.
    editor.CmdAudition->click();
    editor.close();
    play().StopDrumPlay();
    EXPECT_FALSE(editor.isOpen());
    openOn(1);
    EXPECT_TRUE(editor.CmdAudition->isEnabled());
}

TEST_F(DrumEditorWindow, ATemplateDraggedFromTheLibraryOntoABar)
{
    DrumEditor& editor = openOn(0);
    editor.myDrumList->setCurrentRow(3);
    // The template list's own model builds the drag data from row 3, as a real drag from the
    // library would.
    std::unique_ptr<QMimeData> data(
        editor.myDrumList->model()->mimeData({ editor.myDrumList->currentIndex() }));
    // The enter event goes first so that the strip can accept the drag before the drop on bar 8.
    QDragEnterEvent enter(at(8), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(strip, &enter);
    QDropEvent drop(at(8), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(strip, &drop);
    DrumRecord expected = stores().DrumTemplates[3];
    expected.HaveDrum = 1;
    // Bar 8 had no drums; it takes template 3 with HaveDrum set, and one undo clears the flag
    // again.
    EXPECT_TRUE(stores().XjDrums[8] == expected);
    form->toolbar().button(editor::ToolbarButton::Undo)->trigger();
    EXPECT_EQ(stores().XjDrums[8].HaveDrum, 0);
}

TEST_F(DrumEditorWindow, ThePlayMenuOpensThePercussionSoundAndTheStyles)
{
    QStringList opened;
    // Queues a zero-delay timer that fires inside the modal loop of the dialog that opens next,
    // records its object name, or none, and closes it so the trigger returns.
    const auto closeWhatOpens = [&opened] {
        QTimer::singleShot(0, [&opened] {
            QWidget* modal = QApplication::activeModalWidget();
            opened << (modal ? modal->objectName() : QStringLiteral("none"));
            if (modal)
                modal->close();
        });
    };
    closeWhatOpens();
    form->action(QStringLiteral("RapSet"))->trigger();
    closeWhatOpens();
    form->part<editor::MainFormDrumEditor>().showAccompanimentStyles();
    // The dialogs' object names in the order they opened; opening them leaves the score marked
    // saved.
    EXPECT_EQ(opened, (QStringList { QStringLiteral("RAP"), QStringLiteral("SetPZ") }));
    EXPECT_TRUE(frame::Process().ScoreHeader.ScoreSaved);
}

} // namespace
