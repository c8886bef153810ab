#pragma once

#include <juce_core/juce_core.h>

#include <mutex>
#include <utility>

// A string that the host's threads and the message thread both read and write (never the audio
// thread, which takes no lock): every access copies under a lock, so no reader ever holds a buffer
// that a writer frees. Copyable, so records holding it keep value semantics.
class SharedText
{
public:
    SharedText() = default;
    SharedText (juce::String initial) : text (std::move (initial)) {}
    SharedText (const char* initial) : text (initial) {}
    SharedText (const SharedText& other) : text (other.get()) {}

    SharedText& operator= (const SharedText& other)
    {
        set (other.get());
        return *this;
    }
    SharedText& operator= (juce::String newText)
    {
        set (std::move (newText));
        return *this;
    }
    SharedText& operator= (const char* newText) { return *this = juce::String (newText); }

    juce::String get() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return text;
    }

    void set (juce::String newText)
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            std::swap (text, newText);
        }
        // The old text is released here, outside the lock.
    }

    operator juce::String() const { return get(); }

    friend bool operator== (const SharedText& a, const juce::String& b) { return a.get() == b; }
    friend bool operator!= (const SharedText& a, const juce::String& b) { return a.get() != b; }
    friend bool operator== (const SharedText& a, const char* b) { return a.get() == b; }
    friend std::ostream& operator<< (std::ostream& out, const SharedText& t) { return out << t.get(); }

private:
    mutable std::mutex mutex;
    juce::String text;
};
