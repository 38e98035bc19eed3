// What the sample module contributes, registered while it loads and withdrawn when it is unloaded.
#include "Orvax.h"
#include "EditorOverlay.h"
#include "Spinner.h"

namespace {

Orvax::Factory::ModuleRegistration<Game::Spinner> spinner("Spinner");
Orvax::Factory::ModuleRegistration<Game::EditorOverlay> editor("Editor Overlay");

}  // namespace
