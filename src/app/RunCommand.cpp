/*
 * Runs the options' scenario file, copying just the quiet flag into fresh settings.
 */
#include "app/Commands.h"
#include "app/ScenarioRunner.h"

namespace tether::app {
int runScenario(const RunOptions& options) {
    RunSettings settings;
    settings.quiet = options.quiet;
    return runScenarioFile(options.scenario, settings);
}
} // namespace tether::app
