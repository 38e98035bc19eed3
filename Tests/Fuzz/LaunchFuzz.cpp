// The launch file and the project file it names. The first byte picks which of the two is the input; the
// other is a good one.
#include "Core/Runtime/LaunchFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvaxFuzz::StartEngine(OrvaxFuzz::Needs::Files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool fuzzProject = data[0] % 2 == 1;
    std::string launch;
    if (fuzzProject) {
        const std::string project = OrvaxFuzz::WriteInput(data + 1, size - 1, "oproject");
        const nlohmann::json good = {{"Startup Project", project}};
        const std::string text = good.dump();
        launch = OrvaxFuzz::WriteInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), "ini");
    } else {
        launch = OrvaxFuzz::WriteInput(data + 1, size - 1, "ini");
    }
    Orvax::System::ReadLaunchFiles(launch);
    return 0;
}
