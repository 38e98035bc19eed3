#pragma once
// The table of the engine's own components: the names a level file gives them.
namespace Orvax::Factory {

/// Fills the engine registry with the engine's components, in the order of the engine's component table.
void RegisterComponents();

}  // namespace Orvax::Factory
