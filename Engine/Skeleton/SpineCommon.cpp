/*
 * Holds the parts of the shared types that need a body: channel clamping, the parent walk behind
 * type tests, and disposal of renderer objects.
 */
#include "Skeleton/SpineCommon.h"

#include <algorithm>

namespace spine {

Color& Color::clamp()
{
    r = std::clamp(r, 0.0f, 1.0f);
    g = std::clamp(g, 0.0f, 1.0f);
    b = std::clamp(b, 0.0f, 1.0f);
    a = std::clamp(a, 0.0f, 1.0f);
    return *this;
}

bool RTTI::instanceOf(const RTTI& other) const
{
    for (const RTTI* type = this; type; type = type->mParent)
        if (type == &other)
            return true;
    return false;
}

HasRendererObject::~HasRendererObject()
{
    if (mDispose && mRendererObject)
        mDispose(mRendererObject);
}

void HasRendererObject::setRendererObject(void* rendererObject, DisposeRendererObject dispose)
{
    // Setting the same pointer again must not dispose it, as it stays held; only its callback
    // changes.
    if (mDispose && mRendererObject && mRendererObject != rendererObject)
        mDispose(mRendererObject);
    mRendererObject = rendererObject;
    mDispose = dispose;
}

}  // namespace spine
