// qpa-host: load a VST2 plug-in, show what it exposes, render audio through it.
#include "EditorHostWindow.h"
#include "PluginHost.h"
#include "X11ErrorHandling.h"

#include <iostream>

namespace
{
void printUsage()
{
    std::cout << "usage: qpa-host <plugin.so> [options]\n"
                 "       qpa-host --help\n"
                 "  --help                 print this and exit\n"
                 "  --info                 print identity, parameters and programs, after any\n"
                 "                         --load-state, --program and --set\n"
                 "  --in <file.wav>        render this file (default: a built-in test signal)\n"
                 "  --seconds <s>          length of the built-in test signal (default 3)\n"
                 "  --channels <1|2>       channel layout (default 2)\n"
                 "  --rate <hz>            sample rate (default 48000, or the input file's)\n"
                 "  --block <n>            block size (default 256)\n"
                 "  --program <n>          select program n before rendering\n"
                 "  --set <name>=<value>   set a parameter's normalised value (repeatable)\n"
                 "  --load-state <file>    restore a saved state before rendering\n"
                 "  --save-state <file>    save the state after rendering\n"
                 "  --out <file.wav>       write the rendered audio (32-bit float WAV)\n"
                 "  --editor <ms>          open the editor in a window for ms milliseconds, resize it, close it\n";
}

// Sends idle calls until the plug-in reports an editor of the given size, at most a second.
bool waitForEditorSize (juce::AudioPluginInstance& plugin, juce::Rectangle<int> size)
{
    // Each pass pumps 10 ms of messages, so 100 passes bound the wait to about one second plus the
    // time spent dispatching.
    for (int i = 0; i < 100 && qpahost::getVst2EditorRect (plugin) != size; ++i)
        qpahost::pumpMessages (10);
    return qpahost::getVst2EditorRect (plugin) == size;
}

// Resizes the host window and waits until the plug-in's editor has followed. The plug-in also
// sizes its own window, from its own thread, to the size it was last given or asked for; on a
// loaded machine that can land after the host's resize and leave the editor at the old size.
// The host then gives the size again: one pixel off and back, as JUCE passes a size on to the
// plug-in's window only when it changes.
bool resizeEditor (qpahost::EditorHostWindow& window, juce::AudioPluginInstance& plugin, juce::Rectangle<int> size)
{
    window.resize (size.getWidth(), size.getHeight());
    // At most three nudges follow the first resize, so together with the waits the whole call is
    // bounded at about four seconds.
    for (int attempt = 0; attempt < 3 && ! waitForEditorSize (plugin, size); ++attempt)
    {
        // Passing the same size twice would be ignored, so the width goes one pixel wider and then
        // back to force the size through.
        window.resize (size.getWidth() + 1, size.getHeight());
        window.resize (size.getWidth(), size.getHeight());
    }
    return qpahost::getVst2EditorRect (plugin) == size;
}

// Opens the editor as a host does, idles it, resizes it to twice its size and back, closes it.
bool showEditor (juce::AudioPluginInstance& plugin, int milliseconds)
{
    if (! plugin.hasEditor())
    {
        std::cerr << "the plug-in has no editor\n";
        return false;
    }
    juce::Rectangle<int> opened;
    {
        // The window lives only inside this block; leaving the block destroys it, and that closes
        // the editor before the final pump.
        qpahost::EditorHostWindow window (plugin, { 20, 20 });
        // The size the plug-in reports right after opening is the reference for both resizes and
        // for the final report.
        opened = qpahost::getVst2EditorRect (plugin);
        if (! window.isOpen() || opened.isEmpty())
        {
            std::cerr << "the editor did not open\n";
            return false;
        }
        // The time is split into three pauses: after opening, after doubling and after restoring.
        // For example, 900 ms gives 300 ms each, and anything under 30 ms gives 10 ms each.
        const int step = juce::jmax (10, milliseconds / 3);
        qpahost::pumpMessages (step);
        // Only the width and height of these rectangles are used. A 640x480 editor goes to
        // 1280x960 and then back to 640x480.
        for (const auto size : { opened * 2, opened })
        {
#if JUCE_WINDOWS
            // JUCE's VST2 hosting on Windows resizes only its own container window, never the
            // plug-in's, so the editor keeps its size there: nothing to check.
            window.resize (size.getWidth(), size.getHeight());
            // Marks the helper as used so the Windows build does not warn about it.
            juce::ignoreUnused (resizeEditor);
#else
            if (! resizeEditor (window, plugin, size))
            {
                // The size is read again so the message shows where the editor actually ended up,
                // not where it was sent.
                const auto reported = qpahost::getVst2EditorRect (plugin);
                std::cerr << "the editor did not follow the window to " << size.getWidth() << "x" << size.getHeight()
                          << " (it reports " << reported.getWidth() << "x" << reported.getHeight() << ")\n";
                return false;
            }
#endif
            qpahost::pumpMessages (step);
        }
    }
    qpahost::pumpMessages (50); // lets the closed window's last messages go
    std::cout << "editor: opened " << opened.getWidth() << "x" << opened.getHeight() << ", closed" << std::endl;
    return true;
}

void printInfo (juce::AudioPluginInstance& plugin)
{
    const auto id = qpahost::readVst2Identity (plugin);
    std::cout << "effect name:   " << id.effectName << "\n"
              << "product:       " << id.productName << "\n"
              << "vendor:        " << id.vendorName << "\n"
              << "unique id:     " << juce::String::toHexString (id.uniqueId) << " ('";
    // Prints the four bytes of the unique id from the most significant down, as characters beside
    // the hex form.
    for (int shift = 24; shift >= 0; shift -= 8)
        std::cout << (char) ((id.uniqueId >> shift) & 0xff);
    std::cout << "')\n"
              << "version:       0x" << juce::String::toHexString (id.version) << "\n"
              << "category:      " << id.category << "\n"
              << "flags:         0x" << juce::String::toHexString (id.flags) << "\n"
              << "inputs:        " << id.numInputs << ", outputs: " << id.numOutputs << "\n"
              << "latency:       " << id.initialDelay << ", tail: " << id.tailSize << "\n"
              << "MIDI can-do:   " << id.midiCanDo << "\n"
              << "parameters:    " << id.numParams << "\n";
    // These are the JUCE wrapper's parameter objects, so names and texts come through the hosting
    // layer rather than from the raw effect.
    for (auto* parameter : plugin.getParameters())
        std::cout << "  " << parameter->getParameterIndex() << " " << parameter->getName (64) << " = "
                  << parameter->getValue() << " (" << parameter->getCurrentValueAsText() << ")\n";
    std::cout << "programs:      " << plugin.getNumPrograms() << "\n";
    for (int p = 0; p < plugin.getNumPrograms(); ++p)
        std::cout << "  " << p << " " << plugin.getProgramName (p) << "\n";
}

bool setParameter (juce::AudioPluginInstance& plugin, const juce::String& assignment)
{
    // An assignment without "=" takes the whole text as the name and an empty value, so "--set
    // gain" sets gain to 0.
    const auto name = assignment.upToFirstOccurrenceOf ("=", false, false);
    // The value goes to the plug-in as given, without clamping to the normalised 0..1 range.
    const auto value = assignment.fromFirstOccurrenceOf ("=", false, false).getFloatValue();
    if (auto* parameter = qpahost::parameterByName (plugin, name))
    {
        parameter->setValueNotifyingHost (value);
        return true;
    }
    std::cerr << "no parameter named " << name << "\n";
    return false;
}
} // namespace

int main (int argc, char* argv[])
{
    qpahost::installX11ErrorHandling();
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    // Asking for help wins wherever it stands: "qpa-host --help" and "qpa-host <plugin.so> --help".
    if (args.contains ("--help") || args.contains ("-h"))
    {
        printUsage();
        return 0;
    }
    // The plug-in path must come first. A missing path or a leading option is a usage error and
    // exits with code 2, while failures later on exit with 1.
    if (args.isEmpty() || args[0].startsWith ("-"))
    {
        printUsage();
        return 2;
    }

    // Relative paths are resolved against the working directory, here and for every file argument
    // below.
    const juce::File pluginFile = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    double rate = 48000.0;
    int block = 256, channels = 2, program = -1, editorMilliseconds = -1;
    double seconds = 3.0;
    bool info = false, rateGiven = false;
    juce::String inPath, outPath, loadState, saveState;
    juce::StringArray assignments;

    for (int i = 1; i < args.size(); ++i)
    {
        const auto& a = args[i];
        // An option given as the last argument gets an empty value, which turns into 0 or an empty
        // path. For example, a trailing "--block" gives a block size of 1.
        auto next = [&] { return i + 1 < args.size() ? args[++i] : juce::String(); };
        // clang-format off
        if (a == "--info") info = true;
        else if (a == "--in") inPath = next();
        else if (a == "--out") outPath = next();
        else if (a == "--seconds") seconds = next().getDoubleValue();
        else if (a == "--channels") channels = next().getIntValue() == 1 ? 1 : 2;
        else if (a == "--rate") { rate = next().getDoubleValue(); rateGiven = true; }
        else if (a == "--block") block = juce::jmax (1, next().getIntValue());
        else if (a == "--program") program = next().getIntValue();
        else if (a == "--set") assignments.add (next());
        else if (a == "--load-state") loadState = next();
        else if (a == "--save-state") saveState = next();
        else if (a == "--editor") editorMilliseconds = juce::jmax (0, next().getIntValue());
        else { std::cerr << "unknown option " << a << "\n"; printUsage(); return 2; }
        // clang-format on
    }

    juce::AudioBuffer<float> audio;
    if (inPath.isNotEmpty())
    {
        double fileRate = 0;
        if (! qpahost::readWav (juce::File::getCurrentWorkingDirectory().getChildFile (inPath), audio, fileRate))
        {
            std::cerr << "cannot read " << inPath << "\n";
            return 1;
        }
        // An explicit --rate wins over the file's own rate, so the audio is processed at that rate
        // without resampling.
        if (! rateGiven)
            rate = fileRate;
        // A mono file stays mono, and anything wider is cut down to its first two channels;
        // setSize keeps the existing samples.
        channels = audio.getNumChannels() == 1 ? 1 : 2;
        audio.setSize (channels, audio.getNumSamples(), true);
    }

    juce::String error;
    auto plugin = qpahost::loadVst2 (pluginFile, rate, block, error);
    if (plugin == nullptr)
    {
        std::cerr << "cannot load " << pluginFile.getFullPathName() << ": " << error << "\n";
        return 1;
    }

    // State goes in first, then the program, then the --set values, so each later step overrides
    // the earlier ones.
    if (loadState.isNotEmpty())
    {
        juce::MemoryBlock state;
        if (! juce::File::getCurrentWorkingDirectory().getChildFile (loadState).loadFileAsData (state))
        {
            std::cerr << "cannot read state " << loadState << "\n";
            return 1;
        }
        plugin->setStateInformation (state.getData(), (int) state.getSize());
    }
    if (program >= 0)
        plugin->setCurrentProgram (program);
    for (const auto& assignment : assignments)
        if (! setParameter (*plugin, assignment))
            return 1;

    // What the plug-in holds once the state, program and settings asked for are in.
    if (info)
        printInfo (*plugin);

    // The editor check runs before any rendering, and a failure there stops the run before any
    // audio or state is written.
    if (editorMilliseconds >= 0 && ! showEditor (*plugin, editorMilliseconds))
        return 1;

    if (outPath.isNotEmpty())
    {
        // The test signal is built only when no input file was read, and it uses the channel count
        // and rate chosen above.
        if (audio.getNumSamples() == 0)
            audio = qpahost::makeTestSignal (channels, rate, seconds);
        // The layout must be set up before processing. A plug-in that rejects the mono or stereo
        // layout ends the run with nothing written.
        if (! qpahost::prepare (*plugin, channels, rate, block))
        {
            std::cerr << "the plug-in refuses " << channels << " channel(s)\n";
            return 1;
        }
        qpahost::render (*plugin, audio, block);
        // Resources are released once the whole buffer has been processed in place, before it is
        // written out.
        plugin->releaseResources();
        const auto outFile = juce::File::getCurrentWorkingDirectory().getChildFile (outPath);
        if (! qpahost::writeWav (outFile, audio, rate))
        {
            std::cerr << "cannot write " << outPath << "\n";
            return 1;
        }
        std::cout << "rendered " << audio.getNumSamples() << " samples x " << channels << " channel(s) at " << rate
                  << " Hz, block " << block << ", peak " << audio.getMagnitude (0, audio.getNumSamples()) << " -> "
                  << outFile.getFullPathName() << "\n";
    }

    // Saving comes after any rendering, so the saved state includes whatever processing changed.
    if (saveState.isNotEmpty())
    {
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        if (! juce::File::getCurrentWorkingDirectory().getChildFile (saveState).replaceWithData (state.getData(), state.getSize()))
        {
            std::cerr << "cannot write state " << saveState << "\n";
            return 1;
        }
    }
    return 0;
}
