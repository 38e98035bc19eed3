/*
 * Turns attachments into world vertices and page texture coordinates. Region attachments take
 * sizes and UVs from their atlas region in setRegion, bake four local corners in updateOffset, and
 * computeWorldVertices then only applies the bone matrix, so a change of region, size or placement
 * shows after the next updateOffset. Meshes map their UVs separately through updateUVs, which has
 * to follow setRegion. Vertex-based attachments read the slot's deform on each call and use either
 * the slot's bone or a weighted list of skeleton bones.
 */
#include "Skeleton/Attachments.h"

#include <algorithm>

#include "Skeleton/Atlas.h"
#include "Skeleton/Skeleton.h"

namespace spine {

// Each entry links to its direct base among the attachment classes; the side bases LocalPlacement
// and ImageSource take no part in this chain.
const RTTI Attachment::rtti("Attachment");
const RTTI VertexAttachment::rtti("VertexAttachment", &Attachment::rtti);
const RTTI RegionAttachment::rtti("RegionAttachment", &Attachment::rtti);
const RTTI MeshAttachment::rtti("MeshAttachment", &VertexAttachment::rtti);
const RTTI BoundingBoxAttachment::rtti("BoundingBoxAttachment", &VertexAttachment::rtti);
const RTTI PathAttachment::rtti("PathAttachment", &VertexAttachment::rtti);
const RTTI PointAttachment::rtti("PointAttachment", &Attachment::rtti);
const RTTI ClippingAttachment::rtti("ClippingAttachment", &VertexAttachment::rtti);

namespace {
// Advances once per VertexAttachment constructed. The constructor keeps the low 16 bits and shifts
// them by 11, so ids are multiples of 2048 (the third attachment gets 2 << 11 = 4096) and repeat
// after 65536 attachments.
int nextVertexAttachmentId = 0;
}

// ---------------------------------------------------------------------------------- VertexAttachment

VertexAttachment::VertexAttachment(const String& name)
    : Attachment(name), mDeformAttachment(this), mId((nextVertexAttachmentId++ & 65535) << 11)
{}

// Copies the data, so later edits of `other` do not reach this attachment. The id and the deform
// attachment stay as they were.
void VertexAttachment::copyVerticesFrom(const VertexAttachment& other)
{
    mBones = other.mBones;
    mVertices = other.mVertices;
    mWorldVerticesLength = other.mWorldVerticesLength;
}

void VertexAttachment::computeWorldVertices(Slot& slot, size_t start, size_t count, Vector<float>& worldVertices,
                                            size_t offset, size_t stride)
{
    const size_t needed = offset + (std::min(count, mWorldVerticesLength) / 2) * stride;
    if (worldVertices.size() < needed)
        worldVertices.resize(needed);
    computeWorldVertices(slot, start, count, worldVertices.data(), offset, stride);
}

void VertexAttachment::computeWorldVertices(Slot& slot, size_t start, size_t count, float* worldVertices, size_t offset,
                                            size_t stride)
{
    // Must come before the subtraction below, which would wrap around for a start past the end.
    // The output is left untouched.
    if (start >= mWorldVerticesLength || !worldVertices)
        return;
    // Clearing the lowest bit leaves whole x, y pairs: a count of 7 becomes 6.
    count = std::min(count, mWorldVerticesLength - start) & ~static_cast<size_t>(1);
    if (stride < 2)
        stride = 2;
    const size_t end = offset + (count / 2) * stride;
    const Vector<float>& deform = slot.getDeform();
    // A deform whose size does not match is ignored and the setup vertices are used.
    const bool deformed = !deform.empty() && deform.size() == getDeformLength();

    if (mBones.empty()) {
        // Here a deform holds complete positions and replaces the vertices; in the weighted branch
        // below it holds offsets that are added to them.
        const Vector<float>& vertices = deformed ? deform : mVertices;
        if (vertices.size() < start + count)
            return;
        const Bone& bone = slot.getBone();
        const float x = bone.getWorldX(), y = bone.getWorldY();
        const float a = bone.getA(), b = bone.getB(), c = bone.getC(), d = bone.getD();
        for (size_t v = start, w = offset; w < end; v += 2, w += stride) {
            const float vx = vertices[v], vy = vertices[v + 1];
            worldVertices[w] = vx * a + vy * b + x;
            worldVertices[w + 1] = vx * c + vy * d + y;
        }
        return;
    }

    // Skip the influences of the vertices before `start`.
    size_t v = 0, skip = 0;
    // The bone list has to be walked from its front because its entries vary in length. With bones
    // {2, 4, 5, 1, 3} and start 2, one step gives v = 3 and skip = 2, so reading begins at vertex
    // float 6 and deform float 4.
    for (size_t i = 0; i < start; i += 2) {
        const size_t n = static_cast<size_t>(mBones[v]);
        v += n + 1;
        skip += n;
    }
    const Vector<Bone*>& skeletonBones = slot.getSkeleton().getBones();
    for (size_t w = offset, b = skip * 3, f = skip * 2; w < end; w += stride) {
        float wx = 0, wy = 0;
        // Unlike in the loop above, n is the end position of this vertex's bone indices, not their
        // number.
        const size_t n = v + 1 + static_cast<size_t>(mBones[v]);
        for (++v; v < n; ++v, b += 3, f += 2) {
            const Bone& bone = *skeletonBones[mBones[v]];
            float vx = mVertices[b], vy = mVertices[b + 1];
            const float weight = mVertices[b + 2];
            if (deformed) {
                vx += deform[f];
                vy += deform[f + 1];
            }
            // The sum is not divided by the total weight, so a vertex's weights need to add up to
            // 1 for it to follow its bones at full scale.
            wx += (vx * bone.getA() + vy * bone.getB() + bone.getWorldX()) * weight;
            wy += (vx * bone.getC() + vy * bone.getD() + bone.getWorldY()) * weight;
        }
        worldVertices[w] = wx;
        worldVertices[w + 1] = wy;
    }
}

// ---------------------------------------------------------------------------------- RegionAttachment

RegionAttachment::RegionAttachment(const String& name) : Attachment(name) { setUVs(0, 0, 1, 1, false); }

// Takes a snapshot of the region's values, so changes made to the region later need another call.
// The local corners are not touched; updateOffset has to run afterwards.
void RegionAttachment::setRegion(AtlasRegion* region)
{
    mRegion = region;
    setRendererObject(region);
    if (!region) {
        mHasRegion = false;
        setUVs(0, 0, 1, 1, false);
        return;
    }
    mHasRegion = true;
    mRegionWidth = static_cast<float>(region->width);
    mRegionHeight = static_cast<float>(region->height);
    mRegionOriginalWidth = static_cast<float>(region->originalWidth);
    mRegionOriginalHeight = static_cast<float>(region->originalHeight);
    mRegionOffsetX = static_cast<float>(region->offsetX);
    mRegionOffsetY = static_cast<float>(region->offsetY);
    setUVs(region->u, region->v, region->u2, region->v2, region->rotate);
}

void RegionAttachment::setUVs(float u, float v, float u2, float v2, bool rotate)
{
    if (rotate) {
        // For a rotated region, going up the image moves left on the page and going right moves
        // up, so the bottom left corner takes u2, v2.
        mUVs = {u2, v2, u, v2, u, v, u2, v};
    } else {
        mUVs = {u, v2, u, v, u2, v, u2, v2};
    }
}

void RegionAttachment::updateOffset()
{
    // Without a region (or with a degenerate one) the quad is the attachment's own size.
    const bool useRegion = mHasRegion && mRegionOriginalWidth > 0 && mRegionOriginalHeight > 0;
    const float ow = useRegion ? mRegionOriginalWidth : mWidth, oh = useRegion ? mRegionOriginalHeight : mHeight;
    const float pw = useRegion ? mRegionWidth : mWidth, ph = useRegion ? mRegionHeight : mHeight;
    const float ox = useRegion ? mRegionOffsetX : 0, oy = useRegion ? mRegionOffsetY : 0;
    // kx and ky are skeleton units per original pixel. With width 100, original width 50, packed
    // width 40, left strip 5 and scale 1, kx is 2, x1 is -50 + 10 = -40 and x2 is 40. A zero size
    // gives factor 0 instead of a division by zero.
    const float kx = ow != 0 ? mWidth / ow * mScaleX : 0, ky = oh != 0 ? mHeight / oh * mScaleY : 0;
    const float x1 = -mWidth / 2 * mScaleX + ox * kx, y1 = -mHeight / 2 * mScaleY + oy * ky;
    const float x2 = x1 + pw * kx, y2 = y1 + ph * ky;
    const float cosine = MathUtil::cosDeg(mRotation), sine = MathUtil::sinDeg(mRotation);
    const float corners[8] = {x1, y1, x1, y2, x2, y2, x2, y1};
    for (int i = 0; i < 8; i += 2) {
        // Scale is already in the corners, so it acts along the image's own axes; rotation
        // follows, then the move to mX, mY.
        mOffset[i] = corners[i] * cosine - corners[i + 1] * sine + mX;
        mOffset[i + 1] = corners[i] * sine + corners[i + 1] * cosine + mY;
    }
}

void RegionAttachment::computeWorldVertices(Bone& bone, Vector<float>& worldVertices, size_t offset, size_t stride)
{
    if (stride < 2)
        stride = 2;
    // The last corner needs just two floats, not a full stride: offset 0 and stride 5 need 17
    // floats, not 20.
    if (worldVertices.size() < offset + 3 * stride + 2)
        worldVertices.resize(offset + 3 * stride + 2);
    computeWorldVertices(bone, worldVertices.data(), offset, stride);
}

void RegionAttachment::computeWorldVertices(Bone& bone, float* worldVertices, size_t offset, size_t stride)
{
    if (!worldVertices)
        return;
    if (stride < 2)
        stride = 2;
    const float x = bone.getWorldX(), y = bone.getWorldY();
    const float a = bone.getA(), b = bone.getB(), c = bone.getC(), d = bone.getD();
    for (int corner = 0; corner < 4; ++corner) {
        const float lx = mOffset[corner * 2], ly = mOffset[corner * 2 + 1];
        worldVertices[offset] = a * lx + b * ly + x;
        worldVertices[offset + 1] = c * lx + d * ly + y;
        offset += stride;
    }
}

// ------------------------------------------------------------------------------------ MeshAttachment

void MeshAttachment::setRegion(AtlasRegion* region)
{
    // The mapped UVs still belong to the previous region until updateUVs runs.
    mRegion = region;
    setRendererObject(region);
}

// Region UVs span the unstripped image, so the packed rectangle is first widened by the stripped
// margins. With page width 200, original width 100, packed width 80, left strip 10 and r.u 0.25, u
// becomes 0.2 and width 0.5; a region U of 0.1 then lands on 0.25, the packed edge.
void MeshAttachment::updateUVs()
{
    const size_t n = mRegionUVs.size();
    mUVs.resize(n);
    // Without a usable page size there is nothing to divide by, so the region UVs pass through
    // unchanged.
    if (!mRegion || !mRegion->page || mRegion->page->width <= 0 || mRegion->page->height <= 0) {
        mUVs = mRegionUVs;
        return;
    }
    const AtlasRegion& r = *mRegion;
    const float pageW = static_cast<float>(r.page->width), pageH = static_cast<float>(r.page->height);
    const float ow = static_cast<float>(r.originalWidth), oh = static_cast<float>(r.originalHeight);
    const float pw = static_cast<float>(r.width), ph = static_cast<float>(r.height);
    const float ox = static_cast<float>(r.offsetX), oy = static_cast<float>(r.offsetY);
    float u, v, width, height;
    // An angle without a case of its own is mapped as if the region were unrotated.
    switch (r.degrees) {
        case 90:
            // The image's top faces left on the page and its right side faces up, so those two
            // stripped margins are taken off u and v, and the axes swap.
            u = r.u - (oh - oy - ph) / pageW;
            v = r.v - (ow - ox - pw) / pageH;
            width = oh / pageW;
            height = ow / pageH;
            for (size_t i = 0; i + 1 < n; i += 2) {
                mUVs[i] = u + mRegionUVs[i + 1] * width;
                mUVs[i + 1] = v + (1 - mRegionUVs[i]) * height;
            }
            return;
        case 180:
            // Both axes run backwards here, so the right and bottom margins come first on the
            // page.
            u = r.u - (ow - ox - pw) / pageW;
            v = r.v - oy / pageH;
            width = ow / pageW;
            height = oh / pageH;
            for (size_t i = 0; i + 1 < n; i += 2) {
                mUVs[i] = u + (1 - mRegionUVs[i]) * width;
                mUVs[i + 1] = v + (1 - mRegionUVs[i + 1]) * height;
            }
            return;
        case 270:
            // The image's bottom faces left and its left side faces up, so oy shifts u and ox
            // shifts v.
            u = r.u - oy / pageW;
            v = r.v - ox / pageH;
            width = oh / pageW;
            height = ow / pageH;
            for (size_t i = 0; i + 1 < n; i += 2) {
                mUVs[i] = u + (1 - mRegionUVs[i + 1]) * width;
                mUVs[i + 1] = v + mRegionUVs[i] * height;
            }
            return;
        default:
            u = r.u - ox / pageW;
            // offsetY counts from the bottom while v runs down, so the top margin is what remains
            // of the original height.
            v = r.v - (oh - ph - oy) / pageH;
            width = ow / pageW;
            height = oh / pageH;
            for (size_t i = 0; i + 1 < n; i += 2) {
                mUVs[i] = u + mRegionUVs[i] * width;
                mUVs[i + 1] = v + mRegionUVs[i + 1] * height;
            }
    }
}

// Geometry is copied once, not kept in step with the parent. Region, mapped UVs and deform
// attachment are not taken over, so the linked mesh needs its own setRegion and updateUVs. Null
// clears the link but keeps the present geometry.
void MeshAttachment::setParentMesh(MeshAttachment* parent)
{
    mParentMesh = parent;
    if (!parent)
        return;
    copyVerticesFrom(*parent);
    mRegionUVs = parent->mRegionUVs;
    mTriangles = parent->mTriangles;
    mHullLength = parent->mHullLength;
    mEdges = parent->mEdges;
    mWidth = parent->mWidth;
    mHeight = parent->mHeight;
}

// ----------------------------------------------------------------------------------- PointAttachment

void PointAttachment::computeWorldPosition(Bone& bone, float& outX, float& outY) const
{
    bone.localToWorld(mX, mY, outX, outY);
}

float PointAttachment::computeWorldRotation(Bone& bone) const
{
    // Sends a unit direction through the bone's axes without its position, so scale, shear and
    // mirroring count. Rotation 0 on a bone with a = 0 and c = 1 gives 90.
    const float cosine = MathUtil::cosDeg(mRotation), sine = MathUtil::sinDeg(mRotation);
    const float x = cosine * bone.getA() + sine * bone.getB();
    const float y = cosine * bone.getC() + sine * bone.getD();
    return MathUtil::atan2Deg(y, x);
}

}  // namespace spine
