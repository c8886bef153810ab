#pragma once

namespace Varnex::Stravel
{
// What an editor asks of its top bar: whether the gear shows, whether the About page credits
// the FFT library, and the editor's design size, which the preset menu's size commands scale.
struct TopPanelOptions
{
    bool showGear = true;
    bool showFftCredit = false;
    int width = 650;
    int height = 530;
};
} // namespace Varnex::Stravel
