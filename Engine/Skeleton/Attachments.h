// Skeleton runtime: attachments, the things a slot shows.
// Region and mesh attachments carry their AtlasRegion as renderer object; the region's page carries the
// texture. Exact type tests: getRTTI().isExactly(MeshAttachment::rtti), or getType().
#pragma once

#include <array>

#include "Skeleton/SpineCommon.h"

namespace spine {

class AtlasRegion;
class Bone;
class Slot;
class SlotData;

enum AttachmentType {
    AttachmentType_Region = 0,
    AttachmentType_Boundingbox,
    AttachmentType_Mesh,
    AttachmentType_Linkedmesh,
    AttachmentType_Path,
    AttachmentType_Point,
    AttachmentType_Clipping
};

class Attachment : public HasRendererObject {
public:
    static const RTTI rtti;
    explicit Attachment(const String& name) : mName(name) {}
    virtual const RTTI& getRTTI() const { return rtti; }
    virtual AttachmentType getType() const = 0;
    /// The attachment's own name (the JSON `name`, by default its key in the skin).
    const String& getName() const { return mName; }
    /// Tint of region and mesh attachments; the other kinds keep the editor's (nonessential) colour.
    Color& getColor() { return mColor; }

private:
    String mName;
    Color mColor;
};

/// An attachment made of vertices in a bone's space, optionally weighted over several bones.
class VertexAttachment : public Attachment {
public:
    static const RTTI rtti;
    explicit VertexAttachment(const String& name);
    const RTTI& getRTTI() const override { return rtti; }

    /// Writes world positions of the floats [start, start + count) of the vertex list (2 per vertex) to
    /// worldVertices[offset], [offset + stride], ...; applies the slot's deform. Ranges are clamped to
    /// getWorldVerticesLength().
    void computeWorldVertices(Slot& slot, size_t start, size_t count, float* worldVertices, size_t offset,
                              size_t stride = 2);
    void computeWorldVertices(Slot& slot, size_t start, size_t count, Vector<float>& worldVertices, size_t offset,
                              size_t stride = 2);
    /// All vertices with stride 2 into worldVertices[0..getWorldVerticesLength()).
    void computeWorldVertices(Slot& slot, float* worldVertices)
    {
        computeWorldVertices(slot, 0, mWorldVerticesLength, worldVertices, 0, 2);
    }

    /// Weighted: per vertex n followed by n bone indices (into Skeleton::getBones()); empty when unweighted.
    Vector<int>& getBones() { return mBones; }
    /// Unweighted: x, y per vertex. Weighted: bx, by, weight per influence.
    Vector<float>& getVertices() { return mVertices; }
    /// Two floats per vertex.
    size_t getWorldVerticesLength() const { return mWorldVerticesLength; }
    void setWorldVerticesLength(size_t length) { mWorldVerticesLength = length; }
    /// Number of floats a deform of this attachment holds (2 per vertex, or 2 per weighted influence).
    size_t getDeformLength() const { return mBones.empty() ? mVertices.size() : mVertices.size() / 3 * 2; }
    /// Deform timelines keyed on this attachment apply to every attachment with the same deform attachment.
    VertexAttachment* getDeformAttachment() { return mDeformAttachment; }
    void setDeformAttachment(VertexAttachment* attachment) { mDeformAttachment = attachment; }
    int getId() const { return mId; }

protected:
    void copyVerticesFrom(const VertexAttachment& other);

private:
    Vector<int> mBones;
    Vector<float> mVertices;
    size_t mWorldVerticesLength = 0;
    VertexAttachment* mDeformAttachment;
    int mId;
};

/// What region and mesh attachments share: the image's path, its size in skeleton units and its atlas region.
class ImageSource {
public:
    const String& getPath() const { return mPath; }
    void setPath(const String& path) { mPath = path; }
    float getWidth() const { return mWidth; }
    void setWidth(float v) { mWidth = v; }
    float getHeight() const { return mHeight; }
    void setHeight(float v) { mHeight = v; }
    AtlasRegion* getRegion() const { return mRegion; }

protected:
    String mPath;
    float mWidth = 0, mHeight = 0;
    AtlasRegion* mRegion = nullptr;
};

/// A textured quad placed in its bone's space. Corners: 0 BL, 1 UL, 2 UR, 3 BR.
class RegionAttachment : public Attachment, public LocalPlacement, public ImageSource {
public:
    static const RTTI rtti;
    explicit RegionAttachment(const String& name);
    const RTTI& getRTTI() const override { return rtti; }
    AttachmentType getType() const override { return AttachmentType_Region; }

    /// Four corners into worldVertices[offset + corner * stride], [... + 1].
    void computeWorldVertices(Bone& bone, float* worldVertices, size_t offset, size_t stride = 2);
    void computeWorldVertices(Bone& bone, Vector<float>& worldVertices, size_t offset, size_t stride = 2);
    /// Recomputes the local corners from x, y, rotation, scale, size and the region's stripping.
    void updateOffset();
    /// Takes UVs, packed and original sizes and stripping from the region (and keeps it as renderer object).
    void setRegion(AtlasRegion* region);
    void setUVs(float u, float v, float u2, float v2, bool rotate);

    /// Local corner positions, x, y per corner.
    Vector<float>& getOffset() { return mOffset; }
    /// Page texture coordinates per corner (v down from the page top).
    Vector<float>& getUVs() { return mUVs; }

private:
    // From the atlas region: packed size, original size, stripped pixels at left and bottom.
    float mRegionWidth = 0, mRegionHeight = 0, mRegionOriginalWidth = 0, mRegionOriginalHeight = 0;
    float mRegionOffsetX = 0, mRegionOffsetY = 0;
    bool mHasRegion = false;
    Vector<float> mOffset = Vector<float>(8, 0.0f);
    Vector<float> mUVs = Vector<float>(8, 0.0f);
};

/// A textured triangle mesh; a linked mesh shares its parent's geometry.
class MeshAttachment : public VertexAttachment, public ImageSource {
public:
    static const RTTI rtti;
    explicit MeshAttachment(const String& name) : VertexAttachment(name) {}
    const RTTI& getRTTI() const override { return rtti; }
    AttachmentType getType() const override { return AttachmentType_Mesh; }

    /// Maps the region UVs (0..1 over the original image) to the page.
    void updateUVs();
    void setRegion(AtlasRegion* region);
    /// Makes this a linked mesh of `parent`: geometry, region UVs and hull come from the parent.
    void setParentMesh(MeshAttachment* parent);
    MeshAttachment* getParentMesh() const { return mParentMesh; }

    /// Normalised over the original image, U right, V down; 2 per vertex.
    Vector<float>& getRegionUVs() { return mRegionUVs; }
    /// Page texture coordinates, 2 per vertex (v down from the page top).
    Vector<float>& getUVs() { return mUVs; }
    /// Vertex indices, 3 per triangle; every index is below the vertex count (checked by the loader).
    Vector<unsigned short>& getTriangles() { return mTriangles; }
    Vector<unsigned short>& getEdges() { return mEdges; }
    /// Number of hull floats (2 per hull vertex).
    int getHullLength() const { return mHullLength; }
    void setHullLength(int length) { mHullLength = length; }

private:
    Vector<float> mRegionUVs, mUVs;
    Vector<unsigned short> mTriangles, mEdges;
    int mHullLength = 0;
    MeshAttachment* mParentMesh = nullptr;
};

/// A polygon for hit tests, not drawn.
class BoundingBoxAttachment : public VertexAttachment {
public:
    static const RTTI rtti;
    explicit BoundingBoxAttachment(const String& name) : VertexAttachment(name) {}
    const RTTI& getRTTI() const override { return rtti; }
    AttachmentType getType() const override { return AttachmentType_Boundingbox; }
};

/// Cubic Bezier curves (control points as vertices) that path constraints follow; not drawn.
class PathAttachment : public VertexAttachment {
public:
    static const RTTI rtti;
    explicit PathAttachment(const String& name) : VertexAttachment(name) {}
    const RTTI& getRTTI() const override { return rtti; }
    AttachmentType getType() const override { return AttachmentType_Path; }
    /// Length of each curve, from the curve's start (scaled).
    Vector<float>& getLengths() { return mLengths; }
    bool isClosed() const { return mClosed; }
    void setClosed(bool v) { mClosed = v; }
    bool isConstantSpeed() const { return mConstantSpeed; }
    void setConstantSpeed(bool v) { mConstantSpeed = v; }

private:
    Vector<float> mLengths;
    bool mClosed = false, mConstantSpeed = true;
};

/// A position and direction in a bone's space; not drawn.
class PointAttachment : public Attachment {
public:
    static const RTTI rtti;
    explicit PointAttachment(const String& name) : Attachment(name) {}
    const RTTI& getRTTI() const override { return rtti; }
    AttachmentType getType() const override { return AttachmentType_Point; }
    void computeWorldPosition(Bone& bone, float& outX, float& outY) const;
    /// Degrees, world space.
    float computeWorldRotation(Bone& bone) const;
    float getX() const { return mX; }
    void setX(float v) { mX = v; }
    float getY() const { return mY; }
    void setY(float v) { mY = v; }
    float getRotation() const { return mRotation; }
    void setRotation(float v) { mRotation = v; }

private:
    float mX = 0, mY = 0, mRotation = 0;
};

/// A clipping polygon. Read so that files using it load; this runtime does not clip (draws unclipped).
class ClippingAttachment : public VertexAttachment {
public:
    static const RTTI rtti;
    explicit ClippingAttachment(const String& name) : VertexAttachment(name) {}
    const RTTI& getRTTI() const override { return rtti; }
    AttachmentType getType() const override { return AttachmentType_Clipping; }
    /// The slot where clipping stops (inclusive); null for "to the end".
    SlotData* getEndSlot() const { return mEndSlot; }
    void setEndSlot(SlotData* slot) { mEndSlot = slot; }

private:
    SlotData* mEndSlot = nullptr;
};

}  // namespace spine
