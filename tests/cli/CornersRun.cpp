#include "CornersRun.h"

TProgramRun RunCorners(const std::string& input, const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {SELRECT_CORNERS_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(command, input);
}
