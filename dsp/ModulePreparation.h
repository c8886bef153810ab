#pragma once

#include "ModuleModel.h"

#include <initializer_list>
#include <utility>

// How a module is prepared for playing, in the order the processor uses: every module's rate,
// then every module's block size, then each module's values.

// Sets the host rate of each module, then the block size of each (`reallocate` when the block
// size has grown, so that the buffers are reallocated).
void prepareModules (std::initializer_list<ModuleModel*> modules, float rate, int blockSize, bool reallocate);

inline void prepareModule (ModuleModel& module, float rate, int blockSize, bool reallocate)
{
    prepareModules ({ &module }, rate, blockSize, reallocate);
}

// Resets the module, lets `setValues (module)` set its parameters, then applies them all at once:
// the module is ready to process, without fades.
template <typename SetValues>
void loadModuleValuesWith (ModuleModel& module, SetValues&& setValues)
{
    module.reset();
    setValues (module);
    module.updateAllParameters();
}

// The same with the parameters (index, value) given as a list, set in its order.
void loadModuleValues (ModuleModel& module, std::initializer_list<std::pair<int, float>> values);
