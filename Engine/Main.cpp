// Program entry: start the services, run the loop until the window closes, unload the game module.
// The engine takes no arguments; unattended runs are steered by ORVAX_* variables (README).
#include "Core/Runtime/SystemManager.h"

int main()
{
    Orvax::System::SystemManager& system = Orvax::System::SystemManager::GetInstance();
    system.Initialize();
    system.Update();
    system.Shutdown();
    return 0;
}
