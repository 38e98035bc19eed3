// What the sample module contributes, registered while it loads and withdrawn when it is unloaded.
#include "Coin.h"
#include "Director.h"
#include "Editor/EditorOverlay.h"
#include "Orvax.h"
#include "Player.h"
#include "Props.h"
#include "Spinner.h"

namespace {

template <typename T>
using Registration = Orvax::Factory::ModuleRegistration<T>;

Registration<Game::Spinner> spinner("Spinner");
Registration<Game::EditorOverlay> editor("Editor Overlay");
Registration<Game::Director> director("Game Director");
Registration<Game::Player> player("Player");
Registration<Game::Coin> coin("Coin");
Registration<Game::Goal> goal("Goal");
Registration<Game::Burst> burst("Burst");
Registration<Game::SkinPickup> skinPickup("Skin Pickup");
Registration<Game::Blink> blink("Blink");
Registration<Game::Music> music("Music");
Registration<Game::DistanceVolume> distanceVolume("Distance Volume");

}  // namespace
