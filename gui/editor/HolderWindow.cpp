#include "HolderWindow.h"

namespace HolderWindow
{
void fitToEditor (juce::Component& editor)
{
    auto* holder = editor.getParentComponent();
    if (holder == nullptr || ! holder->isOnDesktop() || holder->getNumChildComponents() != 1)
        return;

    // The editor may carry the host's content scale as a transform.
    const auto wanted = holder->getLocalArea (&editor, editor.getLocalBounds()).withPosition (holder->getPosition());
    if (holder->getBounds() != wanted)
        holder->setBounds (wanted);
}

void paintNewWindowAtOnce (juce::Component& editor)
{
#if JUCE_LINUX || JUCE_BSD
    auto* holder = editor.getParentComponent();
    auto* peer = holder != nullptr && holder->isOnDesktop() ? holder->getPeer() : nullptr;
    if (peer == nullptr)
        return;

    // The holder is hidden still, so Component::repaint() would mark nothing.
    peer->repaint (peer->getBounds().withZeroOrigin());
    peer->performAnyPendingRepaintsNow();
#else
    (void) editor;
#endif
}
} // namespace HolderWindow
