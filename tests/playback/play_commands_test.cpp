/*
 * Tests PlayCommands against a fake play window and a PlayNote output whose fake devices record
 * every short message with its time. The fixture makes the output, waits until it is ready, sets
 * the speed and an eight-bar melody, and only then builds PlayCommands over window, output and
 * clock; tests reshape the score with score() before they play. Results are checked through the
 * recorded messages and the window's lock, view, captions, status and log. The pump helpers run
 * the event queue with a deadline, so each wait ends when its condition holds or when it times
 * out.
 */
#include "app/notation/drum_accessor.h"
#include "app/playback/play_commands.h"

#include "tests/compiler/notation_text.h"
#include "tests/playback/fake_play_window.h"
#include "tests/playback/slow_opening.h"
#include "tests/support/drum_bars.h"
#include "tests/support/fake_devices.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/thread_count.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <thread>

using namespace tunvale;
using platform::ShortMessage;
using playback::PlayCommands;
using playback::PlayItem;
using tunvale::testing::FakeDevices;
using tunvale::testing::FakePlayWindow;
using tunvale::testing::NotationScore;
using tunvale::testing::threadCount;
using tunvale::testing::threadsFallTo;

namespace {

using namespace std::chrono_literals;

// Runs the GUI thread's queue until `done` holds or `timeout` has passed; returns `done()`.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before each pump, so one that already holds returns at once; the 1
    // ms sleep keeps the loop from spinning.
    while (!done() && timer.elapsed() < timeout.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(1ms);
    }
    // Evaluated once more so a timed-out wait still reports the state at the deadline.
    return done();
}

void pumpFor(std::chrono::milliseconds span)
{
    // A condition that never holds turns pumpUntil into a fixed-length pump whose result is
    // ignored.
    pumpUntil([] { return false; }, span);
}

bool isAllNotesOff(const ShortMessage& m, int channel)
{
    // Matches a control-change status for the given channel carrying controller number 120.
    return m.status == 0xB0 + channel && m.data1 == 120;
}
// A note-on with velocity 0 is a note-off in MIDI, so only nonzero velocities count as onsets.
bool isNoteOn(const ShortMessage& m) { return m.kind() == 0x90 && m.channel() == 0 && m.data2 > 0; }

class PlayCommandsTest : public ::testing::Test
{
protected:
    PlayCommandsTest()
    {
        auto owned = std::make_unique<FakeDevices>();
        devices = owned.get();
        output = std::make_unique<playback::PlayNote>(std::move(owned));
        // Waiting here keeps the fixture's plays off the path where the output is still opening,
        // which the last test covers on its own.
        output->waitUntilReady();
        // At this speed the default eight bars of four eighths run 32 × 0.125 = 4 s, the total the
        // breakpoint caption shows.
        window.scoreHeader.Speed = 240; // an eighth lasts 0.125 s
        score(8);
        commands = std::make_unique<PlayCommands>(window, *output, clock);
    }

    // A melody of `bars` bars of four eighths.
    void score(int bars)
    {
        QString tokens;
        for (int b = 0; b < bars; ++b)
            tokens += QStringLiteral("1e 2e 3e 5e | ");
        window.snapshot = NotationScore().notation(tokens).build();
        // One drum entry per melody bar, so drum plays have a bar for each bar of the score.
        window.stores.XjDrums.resize(size_t(bars));
    }

    std::vector<ShortMessage> sent() const { return devices->builtInRecording->shortMessages(); }
    // Same recording as sent(), with send times kept so gaps between onsets can be measured.
    std::vector<platform::RecordedMessage> timedSent() const { return devices->builtInRecording->messages(); }
    int noteOns() const
    {
        const auto messages = sent();
        return int(std::count_if(messages.begin(), messages.end(), isNoteOn));
    }

    tunvale::testing::ScopedPrompts prompts;
    FakePlayWindow window;
    FakeDevices* devices = nullptr;
    std::unique_ptr<playback::PlayNote> output;
    playback::PlayClock clock;
    std::unique_ptr<PlayCommands> commands;
};

TEST_F(PlayCommandsTest, AStopEndsEverySendAndLeavesNoThreadBehind)
{
    // A fixed seed makes the fifty stop moments, each 0 to 60 ms into the play, the same on every
    // run.
    std::mt19937 random(13);
    std::uniform_int_distribution<int> moment(0, 60);
    const int threadsBefore = threadCount();
    for (int play = 0; play < 50; ++play) {
        SCOPED_TRACE(play);
        devices->builtInRecording->clear();
        commands->play(0);
        ASSERT_TRUE(commands->PlayBusy());
        pumpFor(std::chrono::milliseconds(moment(random)));
        commands->stop();
        const auto atStop = sent();
        // A stop ends with four controller-120 messages, one each for channels 0, 1, 2 and 9 in
        // that order.
        ASSERT_GE(atStop.size(), 4u);
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(
                isAllNotesOff(atStop[atStop.size() - 4 + size_t(k)], std::array { 0, 1, 2, 9 }[size_t(k)]));
        EXPECT_TRUE(threadsFallTo(threadsBefore))
            << threadCount() << " threads, " << threadsBefore << " before";
        EXPECT_FALSE(commands->PlayBusy());
        pumpFor(200ms); // nothing trickles out later either
        EXPECT_EQ(sent().size(), atStop.size());
    }
    EXPECT_FALSE(window.locked);
    EXPECT_FALSE(window.playbackView);
    // Each of the fifty plays logs one "awake 1" and its stop one "awake 0".
    EXPECT_EQ(window.log.count(QStringLiteral("awake 1")), 50);
    EXPECT_EQ(window.log.count(QStringLiteral("awake 0")), 50);
}

TEST_F(PlayCommandsTest, APlayRunsToItsEndHighlightingEveryNote)
{
    score(2);
    window.caret = 5;
    window.bar = 1;
    commands->play(0);
    EXPECT_TRUE(window.locked);
    EXPECT_TRUE(window.playbackView);
    ASSERT_TRUE(pumpUntil([&] { return !window.locked; }));
    // Two bars of four eighths give eight note-ons, each with its own highlight.
    EXPECT_EQ(noteOns(), 8);
    EXPECT_EQ(window.highlights, 8);
    EXPECT_EQ(window.selected, -1) << "the view keeps no selection after the end";
    // Eight eighths at 0.125 s each make the 01.00 end time.
    EXPECT_EQ(window.status, QStringLiteral("演奏时长:01.00")) << "the end time, not the clock";
    // Caret and bar get back the values set before the play.
    EXPECT_EQ(window.caret, 5);
    EXPECT_EQ(window.stripBar, 1);
    EXPECT_FALSE(window.playbackView);
}

TEST_F(PlayCommandsTest, PauseSilencesTheMelodyAndHoldsUntilContinue)
{
    commands->play(0);
    ASSERT_TRUE(pumpUntil([&] { return noteOns() >= 3; }));
    commands->pause();
    EXPECT_EQ(window.pauseText, QStringLiteral("继续"));
    const auto atPause = sent();
    ASSERT_FALSE(atPause.empty());
    EXPECT_TRUE(isAllNotesOff(atPause.back(), 0));
    // The message before the last is not channel 1's, so the pause silences channel 0 only.
    EXPECT_FALSE(isAllNotesOff(atPause[atPause.size() - 2], 1)) << "only channel 0 falls silent";
    pumpFor(300ms);
    EXPECT_EQ(sent().size(), atPause.size());

    commands->pause();
    EXPECT_EQ(window.pauseText, QStringLiteral("暂停"));
    const int resumedAt = noteOns();
    ASSERT_TRUE(pumpUntil([&] { return noteOns() >= resumedAt + 4; }));
    std::vector<std::chrono::steady_clock::time_point> onsets;
    for (const auto& m : timedSent())
        if (isNoteOn(m.message))
            onsets.push_back(m.time);
    // Starting one past the resume index leaves out the gap that spans the pause; the 40 ms
    // tolerance allows for scheduling jitter.
    for (size_t k = size_t(resumedAt) + 1; k < onsets.size(); ++k) {
        const double gap = std::chrono::duration<double>(onsets[k] - onsets[k - 1]).count();
        EXPECT_NEAR(gap, 0.125, 0.04) << k;
    }

    // Stopped while paused: the next play starts unpaused and its pause pauses.
    commands->pause();
    commands->stop();
    EXPECT_FALSE(commands->PauseState());
    EXPECT_EQ(window.pauseText, QStringLiteral("暂停"));
    commands->play(0);
    ASSERT_TRUE(pumpUntil([&] { return noteOns() >= resumedAt + 6; }));
    commands->pause();
    EXPECT_TRUE(commands->PauseState());
    const size_t held = sent().size();
    pumpFor(200ms);
    EXPECT_EQ(sent().size(), held);
    commands->stop();
}

TEST_F(PlayCommandsTest, DrumPlayWhileBusyChangesNothing)
{
    tunvale::testing::SetDrumBar(window.stores, notation::DrumAccessor::XjDrums, 0, 3, 120, { 0, 4 });
    commands->play(0);
    // The address is kept to prove the refused drum play did not replace the running performance.
    const notation::Performance* playing = &commands->performance();
    commands->mode = playback::PlayMode::DrumBars;
    EXPECT_FALSE(commands->DrumPlay({ 0 }));
    EXPECT_EQ(&commands->performance(), playing);
    EXPECT_TRUE(commands->PlayBusy());
    commands->stop();
    // After the stop nothing is busy, so the false here comes from the empty bar list alone.
    EXPECT_FALSE(commands->DrumPlay({})) << "no bar to play";
}

TEST_F(PlayCommandsTest, ALoopRestartsTheWholeScore)
{
    score(1);
    // A one-bar score has four notes, so reaching six note-ons proves the loop restarted; clearing
    // the check lets the play end.
    window.checks[PlayItem::GotoGoplay] = true;
    commands->play(1);
    ASSERT_TRUE(pumpUntil([&] { return noteOns() >= 6; }));
    EXPECT_TRUE(commands->PlayBusy());
    window.checks[PlayItem::GotoGoplay] = false;
    ASSERT_TRUE(pumpUntil([&] { return !commands->PlayBusy() && !window.locked; }));
}

TEST_F(PlayCommandsTest, AuditionGivesTheDrumEditorItsControlsBackOnce)
{
    tunvale::testing::SetDrumBar(window.stores, notation::DrumAccessor::DrumTemplates, 0, 3, 240, { 0, 2 });
    commands->mode = playback::PlayMode::TemplateAudition;
    ASSERT_TRUE(commands->DrumPlay({ 0 }));
    ASSERT_TRUE(pumpUntil([&] { return !window.locked; }));
    pumpFor(100ms);
    // The editor's controls come back exactly once, enabled, on the test's own thread.
    EXPECT_EQ(window.drumEditorCalls, 1);
    EXPECT_TRUE(window.drumEditorEnabled);
    EXPECT_EQ(window.drumEditorThread, std::this_thread::get_id());
    const auto messages = sent();
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                  [](const ShortMessage& m) { return m.kind() == 0x90 && m.channel() == 9 && m.data2 > 0; }),
        2);
}

TEST_F(PlayCommandsTest, AFailingOutputStopsThePlayWithOneMessage)
{
    // Sets the recording to fail starting at send 12, partway into the play.
    devices->builtInRecording->failFromSend(12);
    commands->play(0);
    ASSERT_TRUE(pumpUntil([&] { return !commands->PlayBusy(); }));
    pumpFor(100ms);
    EXPECT_FALSE(window.locked);
    // The failure stops the play and shows a single prompt, not one per failed send.
    EXPECT_EQ(prompts->shown.size(), 1u);
}

TEST_F(PlayCommandsTest, StepPlayWalksTheMelodyAndWraps)
{
    score(1);
    // Replaces the melody with two notes so three steps visit note 0, note 1 and wrap to note 0.
    window.snapshot = NotationScore().notation(QStringLiteral("1 2")).build();
    commands->toggleStepPlay();
    EXPECT_TRUE(window.checks[PlayItem::CtrlPlay]);
    EXPECT_TRUE(window.playbackView);
    devices->builtInRecording->clear();
    window.log.clear();
    for (int press = 0; press < 3; ++press)
        commands->playbackViewKeyDown(PlayCommands::EnterKey);
    commands->playbackViewKeyDown('A');
    std::vector<std::pair<int, int>> notes; // (status, note)
    for (const ShortMessage& m : sent())
        notes.emplace_back(m.status, m.data1);
    // Each step turns the previous note off before the next note on: on 60; off 60, on 62; off 62,
    // on 60. The 'A' key adds no message.
    EXPECT_EQ(notes,
        (std::vector<std::pair<int, int>> {
            { 0x90, 60 }, { 0x80, 60 }, { 0x90, 62 }, { 0x80, 62 }, { 0x90, 60 } }));
    // The first and third presses both select note 0.
    EXPECT_EQ(window.log.count(QStringLiteral("select 0")), 2);
    commands->toggleStepPlay();
    EXPECT_FALSE(window.playbackView);
}

TEST_F(PlayCommandsTest, DrumRangeNeedsBothEnds)
{
    // A range with a zero end is incomplete: only the prompt appears and nothing plays.
    window.range = { 3, 0 };
    commands->playDrumRange();
    EXPECT_EQ(prompts->texts(), QStringList { QStringLiteral("区间设置不完整。") });
    EXPECT_FALSE(commands->PlayBusy());
    for (int bar = 0; bar < 8; ++bar)
        tunvale::testing::SetDrumBar(window.stores, notation::DrumAccessor::XjDrums, bar, 3, 240, { 0 });
    window.range = { 7, 3 };
    // The ends given high first still play, and the strip starts at the lower bar, 3.
    commands->playDrumRange();
    EXPECT_TRUE(commands->PlayBusy());
    EXPECT_EQ(window.stripBar, 3);
    commands->StopDrumPlay();
    EXPECT_FALSE(commands->PlayBusy());
}

TEST_F(PlayCommandsTest, TheBreakpointCaptionShowsTheTimesOnlyWhileIdle)
{
    window.caret = 0;
    commands->preparePlayMenu();
    // Idle at caret 0, the caption shows the caret time against the 4 s total.
    EXPECT_EQ(window.caption, QStringLiteral("断点演奏（00.00/04.00)"));
    commands->play(0);
    commands->preparePlayMenu();
    // While playing, the caption drops the times.
    EXPECT_EQ(window.caption, QStringLiteral("断点演奏"));
    commands->stop();
}

TEST_F(PlayCommandsTest, TheSyllablesNameTheDegreesWhateverTheKey)
{
    window.text = QStringLiteral("\x634F\x6345"); // 1=G
    window.snapshot = NotationScore().notation(QStringLiteral("1 2 3 4 | 5 6 7 1'")).build();
    EXPECT_EQ(commands->GetmyCM(), QStringLiteral("do re mi fa sol la si do"));
    // Reading the syllables leaves the score marked as saved.
    EXPECT_TRUE(window.scoreHeader.ScoreSaved);
}

} // namespace

TEST(PlayCommandsWaiting, APlayBeforeTheOutputIsOpenWaitsWithTheBusyCursorAndThenPlays)
{
    // The slow opening holds the output closed until its finish promise is set.
    auto owned = std::make_unique<tunvale::testing::SlowOpening>();
    tunvale::testing::SlowOpening& devices = *owned;
    playback::PlayNote output(std::move(owned));
    FakePlayWindow window;
    window.snapshot = NotationScore().notation(QStringLiteral("1e 2e 3e 5e | ")).build();
    window.stores.XjDrums.resize(1);
    playback::PlayClock clock;
    PlayCommands commands(window, output, clock);
    // After 30 ms the opener thread lets the device finish opening, while the play started below
    // is waiting on it.
    std::thread opener([&devices] {
        std::this_thread::sleep_for(30ms);
        devices.finish.set_value();
    });
    commands.play(0);
    // Joined first so the log checks below see the whole wait, with the busy cursor both set and
    // cleared.
    opener.join();
    EXPECT_TRUE(commands.PlayBusy());
    EXPECT_TRUE(window.log.contains(QStringLiteral("busy 1")));
    EXPECT_TRUE(window.log.contains(QStringLiteral("busy 0")));
    // Once open, the play must still reach a real note-on.
    EXPECT_TRUE(pumpUntil([&] {
        const auto sent = devices.recording->shortMessages();
        return std::any_of(sent.begin(), sent.end(), isNoteOn);
    }));
    commands.stop();
}
