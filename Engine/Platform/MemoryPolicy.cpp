#include "Platform/MemoryPolicy.h"

#include <malloc.h>

namespace Orvax::Platform {

void ReturnLargeBlocksToTheSystem()
{
    // Setting the threshold also stops glibc from moving it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

}  // namespace Orvax::Platform
