#pragma once
// How the process's allocator treats big blocks. Decoded images and sounds are megabytes each and are freed
// soon (an image once it is on the GPU); glibc would otherwise raise its mapping threshold after the first
// such free and keep later ones in its heap, so the engine's memory would climb with every level change.
namespace Orvax::Platform {

/// Blocks from 128 KB up are mapped on their own and given back to the system when freed. Called once at
/// start-up.
void ReturnLargeBlocksToTheSystem();

}  // namespace Orvax::Platform
