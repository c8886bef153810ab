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
} // namespace HolderWindow
