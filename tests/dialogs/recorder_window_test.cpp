#include "tests/support/scripted_prompts.h"

#include "app/dialogs/recorder_window.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace tunvale;
using tunvale::testing::ScopedPrompts;

TEST(RecorderWindow, ARecordingThatCannotBeWrittenWhenTheWindowGoesIsTold)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("gone");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/song.wav";
    platform::BuiltInSynth::FrameTap tap;
    ScopedPrompts prompts;
    {
        dialogs::RecorderWindow window([&tap](platform::BuiltInSynth::FrameTap t) {
            tap = std::move(t);
            return true;
        });
        window.WavFileName(path);
        window.startRecording();
        const std::vector<float> frames(441, 0.5f);
        tap(frames.data(), frames.data(), int(frames.size()));
        // The folder goes while it records; the window then goes as when a new recording replaces it.
        ASSERT_TRUE(QDir(folder).removeRecursively());
    }
    EXPECT_EQ(prompts->texts(), QStringList { QStringLiteral("录音文件 %1 写入失败").arg(path) });
}

// The synthesizer renders on its own thread, as without a sound card, while the buttons record, pause,
// record again and finish: each change is told once, and what was recorded is written.
TEST(RecorderWindow, TheButtonsTellEachChangeAndTheSoundIsWritten)
{
    if (platform::BuiltInSynth::findSoundfont().isEmpty())
        GTEST_SKIP() << "no soundfont";
    platform::SynthOptions options;
    options.audioDrivers = {};
    platform::BuiltInSynth synth(options);
    ASSERT_TRUE(synth.open());
    QTemporaryDir dir;
    const QString path = dir.filePath("song.wav");
    ScopedPrompts prompts;
    dialogs::RecorderWindow window([&synth](platform::BuiltInSynth::FrameTap tap) {
        synth.setFrameTap(std::move(tap));
        return true;
    });
    // A tenth of a second of sound reaches the recording, however late the synthesizer's thread runs.
    const auto recordATenth = [&synth] {
        const long long from = synth.framesRendered();
        return QTest::qWaitFor(
            [&] { return synth.framesRendered() >= from + platform::BuiltInSynth::kSampleRate / 10; }, 10000);
    };
    QSignalSpy changes(&window, &dialogs::RecorderWindow::stateChanged);
    window.WavFileName(path);
    window.cmdStart->click();
    EXPECT_EQ(window.labState->text(), QStringLiteral("正在录音，演奏从头开始。"));
    synth.send({ 0x90, 60, 100 });
    ASSERT_TRUE(recordATenth());
    window.cmdPause->click();
    window.cmdStart->click();
    ASSERT_TRUE(recordATenth());
    window.cmdFinish->click();
    window.cmdFinish->click(); // disabled: nothing more
    std::vector<short> told;
    for (const QList<QVariant>& change : changes)
        told.push_back(change.at(0).value<short>());
    EXPECT_EQ(told, (std::vector<short> { 2, 3, 2, 4 }));
    EXPECT_GT(QFileInfo(path).size(), 44);
    EXPECT_TRUE(prompts->texts().isEmpty());
}
