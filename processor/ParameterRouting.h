/*
 * Maps each host parameter to the module parameters it drives, as a table built at compile time.
 * forEachRouteTo walks that table and hands each entry aimed at one module to a callback, keeping
 * host order, and within one host parameter the order of its targets.
 */
#pragma once

#include "ProgramStore.h"

#include "QuorleCabinet.h"
#include "QuorlePA.h"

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
    // Only the first count entries of targets are used; the rest stay zeroed and are never read.
    int count;
    std::array<ModuleRoute, 2> targets;
};

constexpr std::array<ParameterRoute, numHostParameters> makeParameterRoutes()
{
    constexpr auto powerAmp = RoutedModule::powerAmp;
    constexpr auto cabinet = RoutedModule::cabinet;

    // Starts zeroed, so any host parameter not assigned below has count 0 and feeds no module.
    std::array<ParameterRoute, numHostParameters> routes {};
    // onBypass is the one host parameter here that feeds both modules, power amp first.
    routes[HostParameter::onBypass] = { 2, { { { powerAmp, QuorlePA::onBypass }, { cabinet, QuorleCabinet::onBypass } } } };
    routes[HostParameter::inputBoostType] = { 1, { { { powerAmp, QuorlePA::inputBoost } } } };
    routes[HostParameter::volume] = { 1, { { { powerAmp, QuorlePA::volume } } } };
    routes[HostParameter::atten] = { 1, { { { powerAmp, QuorlePA::attenuation } } } };
    routes[HostParameter::cabType] = { 1, { { { cabinet, QuorleCabinet::cabType } } } };
    routes[HostParameter::oversampling] = { 1, { { { powerAmp, QuorlePA::oversampling } } } };
    return routes;
}

constexpr auto parameterRoutes = makeParameterRoutes();

// Calls fn (hostIndex, moduleIndex) for each host parameter routed to the module, in host order.
template <typename Fn>
void forEachRouteTo (RoutedModule module, Fn&& fn)
{
    for (int index = 0; index < numHostParameters; ++index)
    {
        const auto& route = parameterRoutes[(size_t) index];
        // Only the first count targets are looked at, so a parameter routed twice to the same
        // module would call fn twice.
        for (int i = 0; i < route.count; ++i)
            if (route.targets[(size_t) i].module == module)
                fn (index, route.targets[(size_t) i].moduleIndex);
    }
}
