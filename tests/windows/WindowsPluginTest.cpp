// The Windows plug-in, QuorlePowerAmp.dll, loaded by the Windows build of qpa-host under wine, and
// compared with this machine's build: same identity, same audio for the same input and settings,
// and the same state.
#include "ExportedSymbols.h"
#include "HostBuild.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float maxSampleDifference = 1.0e-5f; // float rounding, not a different computation
// Appended to failure messages where a mismatch may come from two builds of different sources.
constexpr const char* staleHint = " (both builds must come from the same sources: scripts/build-windows.sh)";

// One WineSession serves every test of the suite: it is created before the first test and
// destroyed after the last. Each test gets a folder of its own.
class WineHosted : public ::testing::Test
{
public:
    static void SetUpTestSuite() { wine = std::make_unique<WineSession>(); }
    static void TearDownTestSuite() { wine.reset(); }

protected:
    const HostBuild onLinux = HostBuild::linuxBuild();
    const HostBuild onWindows = HostBuild::windowsBuild();
    juce::File folder;

    void SetUp() override
    {
        ASSERT_TRUE (wine->display().isRunning()) << wine->display().error();
        ASSERT_TRUE (onLinux.exists()) << onLinux.host.getFullPathName() << ", " << onLinux.plugin.getFullPathName();
        ASSERT_TRUE (onWindows.exists()) << onWindows.host.getFullPathName() << ", " << onWindows.plugin.getFullPathName()
                                         << ": run scripts/build-windows.sh";
        // getNonexistentChildFile picks an unused name, so a folder left by an earlier run is
        // never reused.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qpa-wine", "");
        ASSERT_TRUE (folder.createDirectory());
    }

    // TearDown also runs after a failed ASSERT, so the folder is removed either way.
    void TearDown() override { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    // A command-line option: plain text, or a file that each build gets in its own path form.
    struct Option
    {
        // Both constructors are implicit, so a braced option list can mix text and files.
        Option (const char* text) : text (text) {}
        Option (const juce::File& file) : file (file), isFile (true) {}
        juce::String text;
        juce::File file;
        bool isFile = false;
    };

    // A failing run is recorded with EXPECT rather than ASSERT, so the caller goes on and its own
    // checks show the consequences.
    static HostBuild::Result run (const HostBuild& build, std::initializer_list<Option> options)
    {
        juce::StringArray args;
        for (const auto& option : options)
            args.add (option.isFile ? build.path (option.file) : option.text);
        auto result = build.run (args);
        EXPECT_EQ (result.exitCode, 0) << build.name << " host " << args.joinIntoString (" ") << "\n"
                                       << result.output << result.errors;
        return result;
    }

    // The file name carries only the channel count; each test has its own folder, so inputs of
    // other tests never collide.
    juce::File writeInput (int channels, double sampleRate) const
    {
        const auto input = file ("input-" + juce::String (channels) + ".wav");
        EXPECT_TRUE (qpahost::writeWav (input, qpahost::makeTestSignal (channels, sampleRate, 1.5), sampleRate));
        return input;
    }

    // Reports the largest difference over all channels and samples, with its place and both
    // values, not just the first mismatch.
    static void expectSameAudio (const juce::File& linuxFile, const juce::File& windowsFile, int channels, int length)
    {
        juce::AudioBuffer<float> a, b;
        double rateA = 0, rateB = 0;
        ASSERT_TRUE (qpahost::readWav (linuxFile, a, rateA)) << linuxFile.getFullPathName();
        ASSERT_TRUE (qpahost::readWav (windowsFile, b, rateB)) << windowsFile.getFullPathName();
        EXPECT_EQ (rateA, rateB);
        ASSERT_EQ (a.getNumChannels(), channels);
        ASSERT_EQ (b.getNumChannels(), channels);
        ASSERT_EQ (a.getNumSamples(), length);
        ASSERT_EQ (b.getNumSamples(), length);

        float worst = 0.0f;
        int worstChannel = 0, worstSample = 0;
        for (int ch = 0; ch < channels; ++ch)
        {
            for (int i = 0; i < length; ++i)
            {
                const float x = a.getSample (ch, i), y = b.getSample (ch, i);
                // This stops at non-finite samples, because a NaN difference compares false
                // against worst and would otherwise pass unseen.
                ASSERT_TRUE (std::isfinite (x) && std::isfinite (y)) << "channel " << ch << " sample " << i;
                if (std::abs (x - y) > worst)
                {
                    worst = std::abs (x - y);
                    worstChannel = ch;
                    worstSample = i;
                }
            }
        }
        EXPECT_LT (worst, maxSampleDifference) << "channel " << worstChannel << " sample " << worstSample << ": Linux "
                                               << a.getSample (worstChannel, worstSample) << ", Windows "
                                               << b.getSample (worstChannel, worstSample) << staleHint;
        // Only the Linux output is checked for level; the Windows output is within
        // maxSampleDifference of it.
        EXPECT_GT (a.getMagnitude (0, length), 1.0e-4f) << "silent output proves nothing";
    }

private:
    static std::unique_ptr<WineSession> wine;
};

std::unique_ptr<WineSession> WineHosted::wine;

// Returns the trimmed text after the first colon of the first line starting with key and a colon,
// so "vendor: Varnex" gives "Varnex"; with no such line the result is "(missing)", which then
// shows in the failure.
juce::String field (const juce::String& info, const juce::String& key)
{
    for (const auto& line : juce::StringArray::fromLines (info))
        if (line.startsWith (key + ":"))
            return line.fromFirstOccurrenceOf (":", false, false).trim();
    return "(missing)";
}
} // namespace

// A loader finds the plug-in by VSTPluginMain alone, never by JUCE's own entry point.
TEST (WindowsPluginExports, OnlyVSTPluginMain)
{
    std::uint32_t functions = 0;
    // The names and the function count together require a single export.
    EXPECT_EQ (peExportedNames (QPA_WINDOWS_PLUGIN_FILE, functions), (std::set<std::string> { "VSTPluginMain" }));
    EXPECT_EQ (functions, 1u);
}

TEST_F (WineHosted, WindowsPluginHasTheLinuxPluginsIdentityParametersAndPrograms)
{
    const auto windowsInfo = run (onWindows, { "--info" }).output;
    EXPECT_EQ (field (windowsInfo, "effect name"), "Quorle Power Amp");
    EXPECT_EQ (field (windowsInfo, "product"), "Quorle Power Amp");
    EXPECT_EQ (field (windowsInfo, "vendor"), "Varnex");
    EXPECT_EQ (field (windowsInfo, "unique id"), "58544d42 ('XTMB')");
    EXPECT_EQ (field (windowsInfo, "version"), "0x10000");
    EXPECT_EQ (field (windowsInfo, "parameters"), "6");
    EXPECT_EQ (field (windowsInfo, "programs"), "12");

    // Everything else the host reads (flags, channels, parameter names, values and texts,
    // program names) must be what the Linux build reports. Windows ends its lines with CR LF.
    const auto lines = [] (const juce::String& text) { return juce::StringArray::fromLines (text).joinIntoString ("\n"); };
    EXPECT_EQ (lines (windowsInfo), lines (run (onLinux, { "--info" }).output)) << staleHint;
}

namespace
{
struct RenderCase
{
    const char* name;
    int channels;
    double sampleRate;
    int blockSize;
    int program;                       // -1: the current one
    std::vector<const char*> settings; // parameter=normalised value
};

// Test names show the case's name, not its bytes.
void PrintTo (const RenderCase& c, std::ostream* out) { *out << c.name; }

class AudioParity : public WineHosted, public ::testing::WithParamInterface<RenderCase>
{
};

// Choice values lie on the 1/3 grid of four choices, so 0.33333334, 0.6666667 and 1 select indices
// 1, 2 and 3.
const RenderCase renderCases[] = {
    { "StereoDefaults", 2, 48000.0, 256, -1, {} },
    { "MonoDefaults", 1, 48000.0, 256, -1, {} },
    { "StereoBoostedOddBlocks", 2, 44100.0, 97, 3, { "inputBoostType=1", "volume=0.8", "atten=0.25", "cabType=1" } },
    { "MonoOversampled8x", 1, 96000.0, 512, 7, { "inputBoostType=0.6666667", "volume=0.3", "cabType=0", "oversampling=1" } },
    { "StereoOversampled2xBassCabinet", 2, 88200.0, 1024, 11, { "inputBoostType=0.33333334", "volume=1", "atten=0.6", "cabType=0.6666667", "oversampling=0.33333334" } },
    { "MonoOversampled4xSmallBlocks", 1, 44100.0, 32, 0, { "volume=0.65", "atten=0.1", "oversampling=0.6666667" } },
    { "StereoBypassed", 2, 48000.0, 64, -1, { "onBypass=0", "volume=0.9" } },
};
} // namespace

TEST_P (AudioParity, WindowsOutputMatchesLinuxOutput)
{
    const auto& c = GetParam();
    const auto input = writeInput (c.channels, c.sampleRate);
    // For example, 1.5 s at 44100 Hz gives 66150 samples; lround handles rates whose product is
    // not whole.
    const int length = (int) std::lround (1.5 * c.sampleRate);

    // Both builds get the same arguments, except that paths are in each build's own form; each
    // writes <name>.wav, which is Linux.wav or Windows.wav as read below.
    for (const auto* build : { &onLinux, &onWindows })
    {
        juce::StringArray args { "--in", build->path (input), "--block", juce::String (c.blockSize) };
        if (c.program >= 0)
            args.addArray ({ "--program", juce::String (c.program) });
        for (const auto* setting : c.settings)
            args.addArray ({ "--set", setting });
        args.addArray ({ "--out", build->path (file (build->name + ".wav")) });
        const auto result = build->run (args);
        // ASSERT here, because comparing after a failed render would only report a missing file.
        ASSERT_EQ (result.exitCode, 0) << build->name << ": " << result.output << result.errors;
    }
    expectSameAudio (file ("Linux.wav"), file ("Windows.wav"), c.channels, length);
}

INSTANTIATE_TEST_SUITE_P (WindowsPlugin, AudioParity, ::testing::ValuesIn (renderCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (WineHosted, WindowsPluginResavesTheStateItRestored)
{
    const auto saved = file ("saved.state"), resaved = file ("resaved.state");
    // The first run selects a program, changes three parameters and saves the resulting state.
    run (onWindows, { "--program", "5", "--set", "volume=0.25", "--set", "cabType=1", "--set", "oversampling=0.6666667",
                      "--save-state", saved });
    // The second run only restores and saves again; identical bytes show the round trip keeps
    // everything.
    run (onWindows, { "--load-state", saved, "--save-state", resaved });

    juce::MemoryBlock first, second;
    ASSERT_TRUE (saved.loadFileAsData (first));
    ASSERT_TRUE (resaved.loadFileAsData (second));
    // An empty state would make the equality below hold trivially.
    EXPECT_GT (first.getSize(), 0u);
    EXPECT_TRUE (first == second) << "saved " << first.getSize() << " bytes, re-saved " << second.getSize();
}

TEST_F (WineHosted, StateMovesBetweenLinuxAndWindows)
{
    const auto input = writeInput (2, 48000.0);
    const auto linuxState = file ("linux.state"), windowsState = file ("windows.state");
    const auto restoredState = file ("restored.state");

    // The same settings give the same state on both systems...
    for (const auto& [build, state] : { std::pair (&onLinux, linuxState), std::pair (&onWindows, windowsState) })
        run (*build, { "--program", "2", "--set", "inputBoostType=0.6666667", "--set", "volume=0.7", "--set", "atten=0.3",
                       "--save-state", state });
    juce::MemoryBlock fromLinux, fromWindows;
    ASSERT_TRUE (linuxState.loadFileAsData (fromLinux));
    ASSERT_TRUE (windowsState.loadFileAsData (fromWindows));
    EXPECT_TRUE (fromLinux == fromWindows) << "Linux " << fromLinux.getSize() << " bytes, Windows " << fromWindows.getSize();

    // ...and a state saved on Linux restores on Windows to the same sound and the same state.
    run (onLinux, { "--load-state", linuxState, "--in", input, "--out", file ("Linux.wav") });
    // The Windows run also re-saves what it restored, for the comparison below.
    run (onWindows, { "--load-state", linuxState, "--in", input, "--out", file ("Windows.wav"),
                      "--save-state", restoredState });
    // 72000 samples are 1.5 s at 48000 Hz, the length of the input written above.
    expectSameAudio (file ("Linux.wav"), file ("Windows.wav"), 2, 72000);
    juce::MemoryBlock restored;
    ASSERT_TRUE (restoredState.loadFileAsData (restored));
    // fromLinux already equals fromWindows, so this also shows the restored state equals Windows'
    // own.
    EXPECT_TRUE (restored == fromLinux);
}

TEST_F (WineHosted, WindowsEditorOpensResizesAndClosesInAHostWindow)
{
    // The host opens the editor in a window, idles it, resizes the window to twice the editor's
    // size and back, and closes it; it fails when there is no editor or it does not open.
    const auto result = run (onWindows, { "--editor", "1500" });
    // The host's summary line must report the editor at 650 x 530 and then closed.
    EXPECT_TRUE (juce::StringArray::fromLines (result.output).contains ("editor: opened 650x530, closed"))
        << result.output << result.errors;
}
