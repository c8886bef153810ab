#pragma once

#include "FxBase.h"

// The interface through which the processor drives a top-level DSP module.
class ModuleModel : public FxBase
{
public:
    ModuleModel() { name = "ModuleModel"; }

    void processStereoBlock (float*, float*, int) override {}
    void processMonoBlock (float*, int) override {}
};
