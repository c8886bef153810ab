/*
 * Prepares modules in two passes, every rate before any block size, and loads listed values
 * through the reset, set and update sequence.
 */
#include "ModulePreparation.h"

void prepareModules (std::initializer_list<ModuleModel*> modules, float rate, int blockSize, bool reallocate)
{
    for (auto* module : modules)
        module->setSampleRate (rate);
    for (auto* module : modules)
        module->setMaxBlockSize (blockSize, reallocate);
}

void loadModuleValues (ModuleModel& module, std::initializer_list<std::pair<int, float>> values)
{
    loadModuleValuesWith (module, [&] (ModuleModel& m) {
        for (const auto& [index, value] : values)
            m.setParameter (index, value);
    });
}
