#pragma once

#include "ProgramStore.h"

#include <array>

// Which module parameters each host parameter feeds, in the order the modules are told.
enum class RoutedModule
{
    powerAmp,
    cabinet
};

struct ModuleRoute
{
    RoutedModule module;
    int moduleIndex;
};

struct ParameterRoute
{
    int count;
    std::array<ModuleRoute, 2> targets;
};

constexpr std::array<ParameterRoute, numHostParameters> parameterRoutes { {
    { 2, { { { RoutedModule::powerAmp, 0 }, { RoutedModule::cabinet, 0 } } } }, // onBypass
    { 1, { { { RoutedModule::powerAmp, 1 } } } },                               // inputBoostType
    { 1, { { { RoutedModule::powerAmp, 2 } } } },                               // volume
    { 1, { { { RoutedModule::powerAmp, 3 } } } },                               // atten
    { 1, { { { RoutedModule::cabinet, 1 } } } },                                // cabType
    { 1, { { { RoutedModule::powerAmp, 4 } } } },                               // oversampling
} };
