/*
 * Takes one input line through the corners, the outline and the plane projection in that order,
 * each step working on the same result.
 */
#include "LineStep.h"

#include "GreatCircle.h"
#include "OutlineError.h"
#include "PlaneLine.h"

void RunLineStep(const TLineStep& step, const TCornersInput& input, TCornersResult& result) {
    ComputeCornersLine(input, step.Settings, result);
    if (input.Blank())
        return;
    if (step.Settings.ForOutline && !result.Failed()) {
        try {
            DensifyOutline(result, step.ToleranceMetres, step.Settings.Earth, result.Outline);
        } catch (const EOutlineError& error) {
            result.Error = error.Message();
            // A failed line keeps no partly built outline.
            result.Outline.clear();
        }
    }
    // Also reached after a failure, with result.Error already set.
    if (step.Projector)
        ProjectCornersLine(*step.Projector, *step.System, step.PlaneOutline, result);
}
