// A loader finds the plug-in by its entry points and by nothing else: no class, global or
// standard-library instance of it can meet another plug-in's in the host's process.
#include "ExportedSymbols.h"

#include <gtest/gtest.h>

TEST (ExportedNames, PluginDefinesOnlyItsEntryPoints)
{
    EXPECT_EQ (elfDefinedDynamicSymbols (QPA_PLUGIN_FILE), (std::set<std::string> { "VSTPluginMain", "main" }));
}
