#include "Core/Foundation/SharedRandom.h"

namespace Orvax {

std::mt19937& SharedRandomGenerator()
{
    static std::mt19937 generator;  // default-constructed: seed 5489
    return generator;
}

}  // namespace Orvax
