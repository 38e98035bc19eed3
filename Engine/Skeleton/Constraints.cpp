// IK, transform and path constraints, run from the skeleton's update cache.
#include <algorithm>

#include "Skeleton/Attachments.h"
#include "Skeleton/Skeleton.h"

namespace spine {

using namespace MathUtil;

namespace {
// Lengths and spacings below this count as zero, mostly to keep them out of divisions.
constexpr float Epsilon = 0.00001f;

/// Turns a bone's world axes by `radians`.
void rotateWorldAxes(Bone& bone, float radians)
{
    // All four values are read before the first setter runs, since each result mixes two old ones.
    // The bone's world position is not changed.
    const float a = bone.getA(), b = bone.getB(), c = bone.getC(), d = bone.getD();
    const float cosine = std::cos(radians), sine = std::sin(radians);
    bone.setA(cosine * a - sine * c);
    bone.setB(cosine * b - sine * d);
    bone.setC(sine * a + cosine * c);
    bone.setD(sine * b + cosine * d);
}

/// Scales a bone's world X axis (a, c) or Y axis (b, d) by `s`.
void scaleWorldX(Bone& bone, float s)
{
    bone.setA(bone.getA() * s);
    bone.setC(bone.getC() * s);
}
void scaleWorldY(Bone& bone, float s)
{
    bone.setB(bone.getB() * s);
    bone.setD(bone.getD() * s);
}

/// Points a bone's world Y axis at `radians`, keeping its length.
void setWorldYAxisAngle(Bone& bone, float radians)
{
    // The length has to be taken before B is overwritten. The X axis stays put, so this changes
    // the angle between the axes, which is the bone's shear.
    const float b = bone.getB(), d = bone.getD(), s = std::sqrt(b * b + d * d);
    bone.setB(std::cos(radians) * s);
    bone.setD(std::sin(radians) * s);
}

// Keeps the order of the data list, which chains rely on. The skeleton's bones must exist before a
// constraint is constructed, and the pointers do not own them.
Vector<Bone*> resolveBones(Skeleton& skeleton, Vector<BoneData*>& data)
{
    Vector<Bone*> bones;
    for (BoneData* boneData : data)
        bones.push_back(skeleton.getBones()[boneData->getIndex()]);
    return bones;
}
}  // namespace

// ---------------------------------------------------------------------------------------------- IK

IkConstraint::IkConstraint(IkConstraintData& data, Skeleton& skeleton)
    : mix(data.getMix()),
      softness(data.getSoftness()),
      bendDirection(data.getBendDirection()),
      compress(data.getCompress()),
      stretch(data.getStretch()),
      mData(data),
      mBones(resolveBones(skeleton, data.getBones())),
      mTarget(skeleton.getBones()[data.getTarget()->getIndex()])
{}

// Picks the solver by bone count; any count other than one or two does nothing. Uniform is read
// from the shared data, the other settings from this instance. The two-bone solver takes neither
// compress nor uniform.
void IkConstraint::update()
{
    if (mBones.size() == 1)
        apply(*mBones[0], mTarget->getWorldX(), mTarget->getWorldY(), compress, stretch, mData.getUniform(), mix);
    else if (mBones.size() == 2)
        apply(*mBones[0], *mBones[1], mTarget->getWorldX(), mTarget->getWorldY(), bendDirection, stretch, softness,
              mix);
}

// Finds the turn that points the bone's X axis at the target and adds its alpha share to the
// applied rotation. At rotation 30 with the target at 90 degrees and no shear, the turn is 60, so
// alpha 0.5 ends at 60.
void IkConstraint::apply(Bone& bone, float targetX, float targetY, bool compress, bool stretch, bool uniform,
                         float alpha)
{
    // World constraints write the matrix directly and mark the applied values invalid; the solver
    // reads those values, so they are refreshed first.
    if (!bone.isAppliedValid())
        bone.updateAppliedTransform();
    float pa, pb, pc, pd, pwx, pwy;
    bone.getParentMatrix(pa, pb, pc, pd, pwx, pwy);
    const Skeleton& skeleton = bone.getSkeleton();
    float rotationIK = -bone.getAShearX() - bone.getARotation(), tx, ty;
    const TransformMode mode = bone.getData().getTransformMode();
    // The parent's axes do not affect such a bone, so the target offset is measured in world
    // space.
    if (mode == TransformMode_OnlyTranslation) {
        tx = targetX - bone.getWorldX();
        ty = targetY - bone.getWorldY();
    } else {
        if (mode == TransformMode_NoRotationOrReflection) {
            // Replaces the parent's Y axis with one at right angles to its X axis, unmirrored and
            // covering the same area, to match what the bone inherits. The parent's own angle is
            // then added to the turn. The lower bound avoids a division by zero.
            const float q = std::max(0.0001f, pa * pa + pc * pc);
            const float s = std::abs(pa * pd - pb * pc) / q;
            const float sa = pa / skeleton.getScaleX(), sc = pc / skeleton.getScaleY();
            pb = -sc * s * skeleton.getScaleX();
            pd = sa * s * skeleton.getScaleY();
            rotationIK += atan2Deg(sc, sa);
        }
        const float x = targetX - pwx, y = targetY - pwy;
        float det = pa * pd - pb * pc;
        // Keeps the inverse finite when the parent is scaled flat.
        if (det == 0)
            det = 0.000001f;
        // The inverse parent matrix brings the target into the parent's space; subtracting the
        // applied position leaves the vector from bone to target.
        tx = (x * pd - y * pb) / det - bone.getAX();
        ty = (y * pa - x * pc) / det - bone.getAY();
    }
    rotationIK += atan2Deg(ty, tx);
    // A negative X scale makes the bone point backwards, which half a turn makes up for.
    if (bone.getAScaleX() < 0)
        rotationIK += 180;
    // Wrapped before alpha is applied, so that a partial mix turns the short way: 350 degrees
    // taken as -10 gives -5 at alpha 0.5, not 175.
    rotationIK = wrapDegrees(rotationIK);
    float sx = bone.getAScaleX(), sy = bone.getAScaleY();
    if (compress || stretch) {
        // These modes drop the parent's scale, so the distance has to be compared in world units
        // instead of the parent's.
        if (mode == TransformMode_NoScale || mode == TransformMode_NoScaleOrReflection) {
            tx = targetX - bone.getWorldX();
            ty = targetY - bone.getWorldY();
        }
        const float b = bone.getData().getLength() * sx, dd = std::sqrt(tx * tx + ty * ty);
        if (((compress && dd < b) || (stretch && dd > b)) && b > 0.0001f) {
            // Only alpha's share of the length change is applied: length 100, target distance 150
            // and alpha 0.5 give a factor of 1.25. The test above also skips bones whose scaled
            // length is zero or negative.
            const float s = (dd / b - 1) * alpha + 1;
            sx *= s;
            if (uniform)
                sy *= s;
        }
    }
    bone.updateWorldTransform(bone.getAX(), bone.getAY(), bone.getARotation() + rotationIK * alpha, sx, sy,
                              bone.getAShearX(), bone.getAShearY());
}

// Solves a triangle in the space of the parent's own parent: l1 runs from parent to child, l2 is
// the child's length, and the third side reaches to the target. It yields a1 for the parent and a2
// for the child, by the law of cosines for even parent scale and by an ellipse for uneven scale.
// The parent is written first because the child's world transform builds on it.
void IkConstraint::apply(Bone& parent, Bone& child, float targetX, float targetY, int bendDir, bool stretch,
                         float softness, float alpha)
{
    if (alpha == 0) {
        child.updateWorldTransform();
        return;
    }
    if (!parent.isAppliedValid())
        parent.updateAppliedTransform();
    if (!child.isAppliedValid())
        child.updateAppliedTransform();
    const float px = parent.getAX(), py = parent.getAY();
    float psx = parent.getAScaleX(), sx = psx, psy = parent.getAScaleY(), csx = child.getAScaleX();
    float os1, os2, s2;
    // The triangle is solved with positive scales. Their signs move into os1 and os2 as half turns
    // and into s2 as a mirror: with both parent scales negative, os1 is 180 and s2 returns to 1.
    if (psx < 0) {
        psx = -psx;
        os1 = 180;
        s2 = -1;
    } else {
        os1 = 0;
        s2 = 1;
    }
    if (psy < 0) {
        psy = -psy;
        s2 = -s2;
    }
    if (csx < 0) {
        csx = -csx;
        os2 = 180;
    } else {
        os2 = 0;
    }
    float cx = child.getAX(), cy, cwx, cwy, a = parent.getA(), b = parent.getB(), c = parent.getC(), d = parent.getD();
    // With equal parent scales the child's tip moves on a circle, otherwise on an ellipse.
    const bool u = std::abs(psx - psy) <= 0.0001f;
    if (!u) {
        // The ellipse solution needs the child on the parent's X axis, so its local y is dropped
        // here and in the final update.
        cy = 0;
        cwx = a * cx + parent.getWorldX();
        cwy = c * cx + parent.getWorldY();
    } else {
        cy = child.getAY();
        cwx = a * cx + b * cy + parent.getWorldX();
        cwy = c * cx + d * cy + parent.getWorldY();
    }
    float ppx, ppy;
    // From here on a to d hold the matrix of the parent's parent, no longer the parent's axes; the
    // solver reuses them again further down as scratch values.
    parent.getParentMatrix(a, b, c, d, ppx, ppy);
    float det = a * d - b * c;
    if (det == 0)
        det = 0.000001f;
    const float id = 1 / det;
    float x = cwx - ppx, y = cwy - ppy;
    // The child's origin relative to the parent's, after the parent's scale. l1 therefore needs no
    // further scaling, while l2 still has to be multiplied by it.
    const float dx = (x * d - y * b) * id - px, dy = (y * a - x * c) * id - py;
    const float l1 = std::sqrt(dx * dx + dy * dy);
    float l2 = child.getData().getLength() * csx, a1, a2;
    // With the child on the parent's origin there is no triangle, and l1 would be a zero divisor.
    // The parent alone is aimed and the child's rotation is set to 0.
    if (l1 < 0.0001f) {
        apply(parent, targetX, targetY, false, stretch, false, alpha);
        child.updateWorldTransform(cx, cy, 0, child.getAScaleX(), child.getAScaleY(), child.getAShearX(),
                                   child.getAShearY());
        return;
    }
    x = targetX - ppx;
    y = targetY - ppy;
    float tx = (x * d - y * b) * id - px, ty = (y * a - x * c) * id - py;
    float dd = tx * tx + ty * ty;
    if (softness != 0) {
        // Softness is brought to the scale of the solved lengths, so that it acts alike on scaled
        // bones.
        softness *= psx * (csx + 1) / 2;
        const float td = std::sqrt(dd), sd = td - l1 - l2 * psx + softness;
        if (sd > 0) {
            // Pulls the target in as it nears full reach, so the chain does not snap straight.
            // With reach 100, softness 20 and scales of 1, a distance of 90 gives sd = 10 and is
            // shortened to 88.75; from 120 on, p is 0 before the next line and the distance comes
            // out as exactly 100.
            float p = std::min(1.0f, sd / (softness * 2)) - 1;
            p = (sd - softness * (1 - p * p)) / td;
            tx -= p * tx;
            ty -= p * ty;
            dd = tx * tx + ty * ty;
        }
    }
    if (u) {
        l2 *= psx;
        // With l1 = 3, l2 = 4 and dd = 25 the cosine is 0, so the child bends by 90 degrees.
        float cosine = (dd - l1 * l1 - l2 * l2) / (2 * l1 * l2);
        // Outside -1 to 1 no triangle exists and acos would return NaN. Below, the target is too
        // close and the child folds back; above, it is too far and the chain is straight. Stretch
        // then lengthens the parent: reach 100, distance 120 and alpha 1 give factor 1.2.
        if (cosine < -1) {
            cosine = -1;
        } else if (cosine > 1) {
            cosine = 1;
            if (stretch)
                sx *= (std::sqrt(dd) / (l1 + l2) - 1) * alpha + 1;
        }
        // The sign of bendDir picks which side the joint bends to.
        a2 = std::acos(cosine) * bendDir;
        a = l1 + l2 * cosine;
        b = l2 * std::sin(a2);
        // One atan2 gives the target's direction minus the direction of (a, b), the chain's tip
        // when the parent lies along X.
        a1 = std::atan2(ty * a - tx * b, tx * a + ty * b);
    } else {
        a = psx * l2;
        b = psy * l2;
        const float aa = a * a, bb = b * b, ta = std::atan2(ty, tx);
        // Intersects the tip's ellipse, centred at l1 with half axes a and b, with the circle
        // through the target around the parent. Eliminating y leaves c2 * r * r + c1 * r + c = 0
        // for the x coordinate r.
        c = bb * l1 * l1 + aa * dd - aa * bb;
        const float c1 = -2 * bb * l1, c2 = bb - aa;
        d = c1 * c1 - 4 * c2 * c;
        bool solved = false;
        if (d >= 0) {
            float q = std::sqrt(d);
            // Giving the root the sign of c1 avoids subtracting nearly equal numbers; the second
            // solution then comes from c / q.
            if (c1 < 0)
                q = -q;
            q = -(c1 + q) / 2;
            const float r0 = q / c2, r1 = c / q;
            const float r = std::abs(r0) < std::abs(r1) ? r0 : r1;
            // Beyond the circle's radius there is no real y, so such a solution is rejected.
            if (r * r <= dd) {
                y = std::sqrt(dd - r * r) * bendDir;
                a1 = ta - std::atan2(y, r);
                a2 = std::atan2(y / psy, (r - l1) / psx);
                solved = true;
            }
        }
        if (!solved) {
            // The circle misses the ellipse, so the nearest or farthest point of the ellipse
            // stands in. The search begins with its two ends on the X axis, at l1 - a and l1 + a.
            float minAngle = Pi, minX = l1 - a, minDist = minX * minX, minY = 0;
            float maxAngle = 0, maxX = l1 + a, maxDist = maxX * maxX, maxY = 0;
            // Cosine of the other point where the distance to the parent can peak or dip; it
            // exists only within -1 to 1.
            c = -a * l1 / (aa - bb);
            if (c >= -1 && c <= 1) {
                c = std::acos(c);
                x = a * std::cos(c) + l1;
                y = b * std::sin(c);
                d = x * x + y * y;
                if (d < minDist) {
                    minAngle = c;
                    minDist = d;
                    minX = x;
                    minY = y;
                }
                if (d > maxDist) {
                    maxAngle = c;
                    maxDist = d;
                    maxX = x;
                    maxY = y;
                }
            }
            // The target is either too near or too far; the midpoint of the squared distances
            // decides which extreme is used.
            if (dd <= (minDist + maxDist) / 2) {
                a1 = ta - std::atan2(minY * bendDir, minX);
                a2 = minAngle * bendDir;
            } else {
                a1 = ta - std::atan2(maxY * bendDir, maxX);
                a2 = maxAngle * bendDir;
            }
        }
    }
    // The child may sit off the parent's X axis, while a1 describes the line to it. A child at
    // (10, 10) gives 45 degrees, which the parent turns less and the child turns more.
    const float os = std::atan2(cy, cx) * s2;
    float rotation = parent.getARotation();
    a1 = wrapDegrees((a1 - os) * RadDeg + os1 - rotation);
    // The parent is rebuilt without shear, which the solution does not take into account.
    parent.updateWorldTransform(px, py, rotation + a1 * alpha, sx, parent.getAScaleY(), 0, 0);
    rotation = child.getARotation();
    // s2 undoes the mirroring and os2 the child's negative scale, so that the angle suits its
    // real, signed scales.
    a2 = wrapDegrees(((a2 + os) * RadDeg - child.getAShearX()) * s2 + os2 - rotation);
    child.updateWorldTransform(cx, cy, rotation + a2 * alpha, child.getAScaleX(), child.getAScaleY(),
                               child.getAShearX(), child.getAShearY());
}

// ---------------------------------------------------------------------------------------- Transform

TransformConstraint::TransformConstraint(TransformConstraintData& data, Skeleton& skeleton)
    : rotateMix(data.rotateMix),
      translateMix(data.translateMix),
      scaleMix(data.scaleMix),
      shearMix(data.shearMix),
      mData(data),
      mBones(resolveBones(skeleton, data.getBones())),
      mTarget(skeleton.getBones()[data.getTarget()->getIndex()])
{}

// The world variants edit the bone matrix and mark the applied values invalid; the local ones
// blend applied values and rebuild the matrix from them. Absolute moves a bone towards the
// target's transform, relative adds the target's transform on top.
void TransformConstraint::update()
{
    if (mData.local) {
        if (mData.relative)
            applyRelativeLocal();
        else
            applyAbsoluteLocal();
    } else {
        if (mData.relative)
            applyRelativeWorld();
        else
            applyAbsoluteWorld();
    }
}

void TransformConstraint::applyAbsoluteWorld()
{
    Bone& target = *mTarget;
    const float ta = target.getA(), tb = target.getB(), tc = target.getC(), td = target.getD();
    // A mirrored target turns the other way, so its angle offsets change sign. A determinant of 0
    // also takes the negative branch.
    const float degRadReflect = ta * td - tb * tc > 0 ? DegRad : -DegRad;
    const float offsetRotation = mData.offsetRotation * degRadReflect,
                offsetShearY = mData.offsetShearY * degRadReflect;
    for (Bone* bonePtr : mBones) {
        Bone& bone = *bonePtr;
        bool modified = false;
        if (rotateMix != 0) {
            // With the target at 90 degrees, the bone at 30 and mix 0.5, the bone turns by 30 and
            // ends at 60.
            const float r = std::atan2(tc, ta) - std::atan2(bone.getC(), bone.getA()) + offsetRotation;
            rotateWorldAxes(bone, wrapRadians(r) * rotateMix);
            modified = true;
        }
        if (translateMix != 0) {
            float tx, ty;
            // The offset lies in the target's own space, so it turns and scales with the target.
            target.localToWorld(mData.offsetX, mData.offsetY, tx, ty);
            bone.setWorldX(bone.getWorldX() + (tx - bone.getWorldX()) * translateMix);
            bone.setWorldY(bone.getWorldY() + (ty - bone.getWorldY()) * translateMix);
            modified = true;
        }
        // Scale and shear need a positive mix, whereas rotation and translation also accept a
        // negative one.
        if (scaleMix > 0) {
            float s = std::sqrt(bone.getA() * bone.getA() + bone.getC() * bone.getC());
            float ts = std::sqrt(ta * ta + tc * tc);
            if (s > Epsilon)
                s = (s + (ts - s + mData.offsetScaleX) * scaleMix) / s;
            scaleWorldX(bone, s);
            s = std::sqrt(bone.getB() * bone.getB() + bone.getD() * bone.getD());
            ts = std::sqrt(tb * tb + td * td);
            if (s > Epsilon)
                s = (s + (ts - s + mData.offsetScaleY) * scaleMix) / s;
            scaleWorldY(bone, s);
            modified = true;
        }
        if (shearMix > 0) {
            const float by = std::atan2(bone.getD(), bone.getB());
            // Compares the angle between the axes, not their directions. A target at 90 degrees
            // and a bone at 70 differ by 20, so mix 0.5 moves the Y axis by 10. The bone's axes
            // are read again because the rotation step may have turned them.
            const float r =
                wrapRadians(std::atan2(td, tb) - std::atan2(tc, ta) - (by - std::atan2(bone.getC(), bone.getA())));
            setWorldYAxisAngle(bone, by + (r + offsetShearY) * shearMix);
            modified = true;
        }
        // The matrix no longer matches the applied values; code that needs them checks this flag
        // first. With no active mix they stay valid.
        if (modified)
            bone.setAppliedValid(false);
    }
}

void TransformConstraint::applyRelativeWorld()
{
    Bone& target = *mTarget;
    const float ta = target.getA(), tb = target.getB(), tc = target.getC(), td = target.getD();
    const float degRadReflect = ta * td - tb * tc > 0 ? DegRad : -DegRad;
    const float offsetRotation = mData.offsetRotation * degRadReflect,
                offsetShearY = mData.offsetShearY * degRadReflect;
    for (Bone* bonePtr : mBones) {
        Bone& bone = *bonePtr;
        bool modified = false;
        if (rotateMix != 0) {
            // The target's whole world angle is added, not its difference from the bone's.
            rotateWorldAxes(bone, wrapRadians(std::atan2(tc, ta) + offsetRotation) * rotateMix);
            modified = true;
        }
        if (translateMix != 0) {
            float tx, ty;
            target.localToWorld(mData.offsetX, mData.offsetY, tx, ty);
            // tx and ty are the target's world position itself, so a target away from the world
            // origin shifts the bone by that distance times the mix.
            bone.setWorldX(bone.getWorldX() + tx * translateMix);
            bone.setWorldY(bone.getWorldY() + ty * translateMix);
            modified = true;
        }
        if (scaleMix > 0) {
            // Scale 1 is neutral: a target axis of 1.5 with mix 0.5 and no offset gives factor
            // 1.25, and one of 1 leaves the bone as it is.
            scaleWorldX(bone, (std::sqrt(ta * ta + tc * tc) - 1 + mData.offsetScaleX) * scaleMix + 1);
            scaleWorldY(bone, (std::sqrt(tb * tb + td * td) - 1 + mData.offsetScaleY) * scaleMix + 1);
            modified = true;
        }
        if (shearMix > 0) {
            const float r = wrapRadians(std::atan2(td, tb) - std::atan2(tc, ta));
            // Axes at right angles mean no shear, so Pi / 2 is subtracted and an unsheared target
            // adds nothing.
            setWorldYAxisAngle(bone, std::atan2(bone.getD(), bone.getB()) + (r - Pi / 2 + offsetShearY) * shearMix);
            modified = true;
        }
        if (modified)
            bone.setAppliedValid(false);
    }
}

void TransformConstraint::applyAbsoluteLocal()
{
    Bone& target = *mTarget;
    // Both sides are blended through their applied values, so these must match the world matrices
    // before they are read.
    if (!target.isAppliedValid())
        target.updateAppliedTransform();
    for (Bone* bonePtr : mBones) {
        Bone& bone = *bonePtr;
        if (!bone.isAppliedValid())
            bone.updateAppliedTransform();
        float rotation = bone.getARotation();
        // Only the wrapped difference is mixed, so the bone takes the short way round.
        if (rotateMix != 0)
            rotation += wrapDegrees(target.getARotation() - rotation + mData.offsetRotation) * rotateMix;
        float x = bone.getAX(), y = bone.getAY();
        if (translateMix != 0) {
            x += (target.getAX() - x + mData.offsetX) * translateMix;
            y += (target.getAY() - y + mData.offsetY) * translateMix;
        }
        float scaleX = bone.getAScaleX(), scaleY = bone.getAScaleY();
        // Unlike in the world variants, a negative scale or shear mix takes effect here.
        if (scaleMix != 0) {
            scaleX += (target.getAScaleX() - scaleX + mData.offsetScaleX) * scaleMix;
            scaleY += (target.getAScaleY() - scaleY + mData.offsetScaleY) * scaleMix;
        }
        float shearY = bone.getAShearY();
        if (shearMix != 0)
            shearY += wrapDegrees(target.getAShearY() - shearY + mData.offsetShearY) * shearMix;
        // X shear is passed on unchanged, as the constraint has a mix for Y shear only.
        bone.updateWorldTransform(x, y, rotation, scaleX, scaleY, bone.getAShearX(), shearY);
    }
}

void TransformConstraint::applyRelativeLocal()
{
    Bone& target = *mTarget;
    if (!target.isAppliedValid())
        target.updateAppliedTransform();
    for (Bone* bonePtr : mBones) {
        Bone& bone = *bonePtr;
        if (!bone.isAppliedValid())
            bone.updateAppliedTransform();
        // No test for zero mixes is needed, since each formula then yields the bone's own value.
        // The rotation is not wrapped: a target at 270 with mix 0.5 adds 135.
        const float rotation = bone.getARotation() + (target.getARotation() + mData.offsetRotation) * rotateMix;
        const float x = bone.getAX() + (target.getAX() + mData.offsetX) * translateMix;
        const float y = bone.getAY() + (target.getAY() + mData.offsetY) * translateMix;
        const float scaleX = bone.getAScaleX() * ((target.getAScaleX() - 1 + mData.offsetScaleX) * scaleMix + 1);
        const float scaleY = bone.getAScaleY() * ((target.getAScaleY() - 1 + mData.offsetScaleY) * scaleMix + 1);
        const float shearY = bone.getAShearY() + (target.getAShearY() + mData.offsetShearY) * shearMix;
        bone.updateWorldTransform(x, y, rotation, scaleX, scaleY, bone.getAShearX(), shearY);
    }
}

// --------------------------------------------------------------------------------------------- Path

namespace {

// Extends the path in a straight line before its first point, so p is negative: -10 on a path that
// starts at (0, 0) heading right gives (-10, 0). An output entry is x, y and direction in radians.
void addBeforePosition(float p, const Vector<float>& temp, size_t i, Vector<float>& out, size_t o)
{
    const float x1 = temp[i], y1 = temp[i + 1], dx = temp[i + 2] - x1, dy = temp[i + 3] - y1, r = std::atan2(dy, dx);
    out[o] = x1 + p * std::cos(r);
    out[o + 1] = y1 + p * std::sin(r);
    out[o + 2] = r;
}

void addAfterPosition(float p, const Vector<float>& temp, size_t i, Vector<float>& out, size_t o)
{
    // Here the second point is the end of the path and the first its last handle; p is the
    // distance beyond that end.
    const float x1 = temp[i + 2], y1 = temp[i + 3], dx = x1 - temp[i], dy = y1 - temp[i + 1], r = std::atan2(dy, dx);
    out[o] = x1 + p * std::cos(r);
    out[o + 1] = y1 + p * std::sin(r);
    out[o + 2] = r;
}

void addCurvePosition(float p, float x1, float y1, float cx1, float cy1, float cx2, float cy2, float x2, float y2,
                      Vector<float>& out, size_t o, bool tangents)
{
    // The start point is returned directly, with the direction of its handle. NaN also ends up
    // here, so it does not spread into the bones.
    if (p < Epsilon || std::isnan(p)) {
        out[o] = x1;
        out[o + 1] = y1;
        out[o + 2] = std::atan2(cy1 - y1, cx1 - x1);
        return;
    }
    const float tt = p * p, ttt = tt * p, u = 1 - p, uu = u * u, uuu = uu * u;
    const float ut = u * p, ut3 = ut * 3, uut3 = u * ut3, utt3 = ut3 * p;
    // Weights the four control points as a cubic Bezier, with p running from 0 to 1.
    const float x = x1 * uuu + cx1 * uut3 + cx2 * utt3 + x2 * ttt, y = y1 * uuu + cy1 * uut3 + cy2 * utt3 + y2 * ttt;
    out[o] = x;
    out[o + 1] = y;
    // The direction runs from the quadratic curve through the first three control points to the
    // point found, which is the last step of de Casteljau's construction. Near the start that
    // distance vanishes, so the handle is used instead. Without tangents the direction entry keeps
    // its old value.
    if (tangents) {
        if (p < 0.001f)
            out[o + 2] = std::atan2(cy1 - y1, cx1 - x1);
        else
            out[o + 2] = std::atan2(y - (y1 * uu + cy1 * ut * 2 + cy2 * tt), x - (x1 * uu + cx1 * ut * 2 + cx2 * tt));
    }
}

/// Index of the first entry >= p (clamped to the last entry), for the curve and segment searches.
size_t findSpan(const Vector<float>& lengths, size_t begin, size_t end, float p)
{
    // Starting at `begin` lets callers carry on from their last hit while p grows; p must not lie
    // before that entry. With lengths {10, 25, 40}, p = 12 gives 1, and p = 41 still gives 2, so
    // rounding cannot run off the end.
    size_t i = begin;
    while (i + 1 < end && p > lengths[i])
        ++i;
    return i;
}

}  // namespace

PathConstraint::PathConstraint(PathConstraintData& data, Skeleton& skeleton)
    : position(data.position),
      spacing(data.spacing),
      rotateMix(data.rotateMix),
      translateMix(data.translateMix),
      mData(data),
      mBones(resolveBones(skeleton, data.getBones())),
      mTarget(skeleton.getSlots()[data.getTarget()->getIndex()])
{
    // One entry for each of the ten chords measured per curve.
    mSegments.resize(10);
}

// Works in three steps: the gaps between bones go into mSpaces, computeWorldPositions turns them
// into points on the path, and the final loop moves and turns each bone. The bones must be listed
// from the start of the chain to its end, as each takes up where the last one stopped.
void PathConstraint::update()
{
    Attachment* baseAttachment = mTarget->getAttachment();
    // The exact type test is what makes the cast below valid. With another attachment in the slot
    // the bones are left alone.
    if (!baseAttachment || !baseAttachment->getRTTI().isExactly(PathAttachment::rtti))
        return;
    auto& attachment = *static_cast<PathAttachment*>(baseAttachment);
    const size_t verticesLength = attachment.getWorldVerticesLength();
    // Six floats make one knot with its incoming and outgoing handle; a path needs at least two
    // knots.
    if (verticesLength < 12 || verticesLength % 6 != 0 || mBones.empty())
        return;  // not a usable path
    const bool translate = translateMix > 0, rotate = rotateMix > 0;
    if (!translate && !rotate)
        return;

    const bool percentSpacing = mData.spacingMode == SpacingMode_Percent;
    const RotateMode rotateMode = mData.rotateMode;
    const bool tangents = rotateMode == RotateMode_Tangent, scale = rotateMode == RotateMode_ChainScale;
    const size_t boneCount = mBones.size();
    // Chain modes aim each bone at the next point, so three bones need four points. In tangent
    // mode the curve itself gives the direction.
    const size_t spacesCount = tangents ? boneCount : boneCount + 1;
    // Entry 0 stays 0, which puts the first point at `position` itself.
    mSpaces.assign(spacesCount, 0.0f);
    if (scale)
        mLengths.assign(boneCount, 0.0f);
    if (scale || !percentSpacing) {
        const bool lengthSpacing = mData.spacingMode == SpacingMode_Length;
        // The index advances inside the body through mSpaces[++i], so mLengths[i] has to be
        // written before that line in each branch.
        for (size_t i = 0, n = spacesCount - 1; i < n;) {
            Bone& bone = *mBones[i];
            const float setupLength = bone.getData().getLength();
            // A bone without length gets no gap and stays out of the division below.
            if (setupLength < Epsilon) {
                if (scale)
                    mLengths[i] = 0;
                mSpaces[++i] = 0;
            } else if (percentSpacing) {
                if (scale) {
                    const float x = setupLength * bone.getA(), y = setupLength * bone.getC();
                    mLengths[i] = std::sqrt(x * x + y * y);
                }
                mSpaces[++i] = spacing;
            } else {
                const float x = setupLength * bone.getA(), y = setupLength * bone.getC();
                const float length = std::sqrt(x * x + y * y);
                if (scale)
                    mLengths[i] = length;
                // The gap grows with the bone's world scale: setup length 50, spacing 10 and world
                // length 100 give 120 with length spacing, 20 otherwise.
                mSpaces[++i] = (lengthSpacing ? setupLength + spacing : spacing) * length / setupLength;
            }
        }
    } else {
        // In percent mode these are fractions, multiplied by the path length in
        // computeWorldPositions.
        for (size_t i = 1; i < spacesCount; ++i)
            mSpaces[i] = spacing;
    }

    Vector<float>& positions = computeWorldPositions(attachment, static_cast<int>(spacesCount), tangents,
                                                     mData.positionMode == PositionMode_Percent, percentSpacing);
    float boneX = positions[0], boneY = positions[1], offsetRotation = mData.offsetRotation;
    bool tip;
    if (offsetRotation == 0) {
        // Only plain chain mode without an offset corrects for where the bone's tip really ends
        // up.
        tip = rotateMode == RotateMode_Chain;
    } else {
        tip = false;
        Bone& p = mTarget->getBone();
        // In a mirrored target bone the offset turns the other way.
        offsetRotation *= p.getA() * p.getD() - p.getB() * p.getC() > 0 ? DegRad : -DegRad;
    }
    // p points at the entry after the bone's own, three floats further on.
    for (size_t i = 0, p = 3; i < boneCount; ++i, p += 3) {
        Bone& bone = *mBones[i];
        bone.setWorldX(bone.getWorldX() + (boneX - bone.getWorldX()) * translateMix);
        bone.setWorldY(bone.getWorldY() + (boneY - bone.getWorldY()) * translateMix);
        const float x = positions[p], y = positions[p + 1], dx = x - boneX, dy = y - boneY;
        if (scale) {
            const float length = mLengths[i];
            if (length >= Epsilon)
                scaleWorldX(bone, (std::sqrt(dx * dx + dy * dy) / length - 1) * rotateMix + 1);
        }
        boneX = x;
        boneY = y;
        if (rotate) {
            // Read after the scaling above, so the tip correction uses the stretched axis.
            const float a = bone.getA(), c = bone.getC();
            float r;
            if (tangents)
                r = positions[p - 1];
            else if (mSpaces[i + 1] < Epsilon)
                r = positions[p + 2];
            else
                r = std::atan2(dy, dx);
            r -= std::atan2(c, a);
            if (tip) {
                const float cosine = std::cos(r), sine = std::sin(r), length = bone.getData().getLength();
                // Moves the next bone's start from the path point to this bone's turned tip. At
                // rotateMix 1 it is the old start plus the full bone vector, so the chain stays
                // joined even where bone length and gap differ.
                boneX += (length * (cosine * a - sine * c) - dx) * rotateMix;
                boneY += (length * (sine * a + cosine * c) - dy) * rotateMix;
            } else {
                r += offsetRotation;
            }
            rotateWorldAxes(bone, wrapRadians(r) * rotateMix);
        }
        // Set even when only the position changed, since that too departs from the applied values.
        bone.setAppliedValid(false);
    }
}

// Fills one x, y, direction entry per space. Without constant speed, the stored curve lengths pick
// a curve and the fraction along it is used directly as the Bezier parameter. With constant speed,
// the posed curves are measured and distance is translated into the parameter.
Vector<float>& PathConstraint::computeWorldPositions(PathAttachment& path, int spacesCount, bool tangents,
                                                     bool percentPosition, bool percentSpacing)
{
    Slot& target = *mTarget;
    float position = this->position;
    // The two extra floats cover the final loop in update, which in tangent mode reads x and y of
    // one entry past the last point.
    mPositions.assign(static_cast<size_t>(spacesCount) * 3 + 2, 0.0f);
    Vector<float>& out = mPositions;
    Vector<float>& world = mWorld;
    const bool closed = path.isClosed();
    size_t verticesLength = path.getWorldVerticesLength();
    size_t curveCount = verticesLength / 6;
    // Markers at the top of the range, far from real curve numbers. prevCurve records what `world`
    // holds, so points on the same stretch do not compute it again.
    const size_t None = static_cast<size_t>(-1), Before = None - 1, After = None - 2;
    size_t prevCurve = None;
    float pathLength;

    if (!path.isConstantSpeed()) {
        Vector<float>& lengths = path.getLengths();
        // Becomes the index of the last curve, not a count. Three knots form two curves when open
        // (index 1) and three when closed (index 2).
        curveCount -= closed ? 1 : 2;
        if (curveCount >= lengths.size())
            return out;
        pathLength = lengths[curveCount];
        if (percentPosition)
            position *= pathLength;
        // Entry 0 is 0, so scaling starts at 1. update refills the list on each run, so the
        // factors do not pile up.
        if (percentSpacing)
            for (int i = 1; i < spacesCount; ++i)
                mSpaces[i] *= pathLength;
        world.assign(8, 0.0f);
        for (size_t i = 0, o = 0, curve = 0; i < static_cast<size_t>(spacesCount); ++i, o += 3) {
            const float space = mSpaces[i];
            position += space;
            float p = position;
            if (closed) {
                // fmod keeps the sign, hence the correction: -30 on a path of length 100 becomes
                // 70. The wrapped value may lie behind the last curve found, so the search
                // restarts at 0.
                p = std::fmod(p, pathLength);
                if (p < 0)
                    p += pathLength;
                curve = 0;
            } else if (p < 0) {
                if (prevCurve != Before) {
                    prevCurve = Before;
                    // Floats 0 and 1 are the first knot's incoming handle, so the knot and its
                    // outgoing handle start at 2.
                    path.computeWorldVertices(target, 2, 4, world, 0);
                }
                addBeforePosition(p, world, 0, out, o);
                continue;
            } else if (p > pathLength) {
                if (prevCurve != After) {
                    prevCurve = After;
                    // Loads the last knot's incoming handle and the knot itself, leaving out its
                    // outgoing handle.
                    path.computeWorldVertices(target, verticesLength - 6, 4, world, 0);
                }
                addAfterPosition(p - pathLength, world, 0, out, o);
                continue;
            }
            curve = findSpan(lengths, curve, curveCount + 1, p);
            const float length = lengths[curve], prev = curve == 0 ? 0.0f : lengths[curve - 1];
            // With lengths {100, 250}, p = 175 falls on curve 1 and becomes 0.5. A curve without
            // length yields 0.
            p = length - prev > 0 ? (p - prev) / (length - prev) : 0.0f;
            if (curve != prevCurve) {
                prevCurve = curve;
                // The closing curve joins both ends of the list: the last knot with its outgoing
                // handle, then the first knot's incoming handle and the first knot.
                if (closed && curve == curveCount) {
                    path.computeWorldVertices(target, verticesLength - 4, 4, world, 0);
                    path.computeWorldVertices(target, 0, 4, world, 4);
                } else {
                    path.computeWorldVertices(target, curve * 6 + 2, 8, world, 0);
                }
            }
            addCurvePosition(p, world[0], world[1], world[2], world[3], world[4], world[5], world[6], world[7], out, o,
                             tangents || (i > 0 && space < Epsilon));
        }
        return out;
    }

    if (closed) {
        // The list is reordered to start at the first knot; its incoming handle and a copy of the
        // knot go to the end to close the loop. 18 floats become 20: three curves of 6 plus the
        // starting knot.
        verticesLength += 2;
        world.assign(verticesLength, 0.0f);
        path.computeWorldVertices(target, 2, verticesLength - 4, world, 0);
        path.computeWorldVertices(target, 0, 2, world, verticesLength - 4);
        world[verticesLength - 2] = world[0];
        world[verticesLength - 1] = world[1];
    } else {
        // The outer handles of an open path shape no curve and are dropped: 18 floats become 14,
        // which is two curves of 6 plus the starting knot.
        curveCount--;
        verticesLength -= 4;
        world.assign(verticesLength, 0.0f);
        path.computeWorldVertices(target, 2, verticesLength, world, 0);
    }

    mCurves.assign(curveCount, 0.0f);
    pathLength = 0;
    float x1 = world[0], y1 = world[1], cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0, x2 = 0, y2 = 0;
    float tmpx, tmpy, dddfx, dddfy, ddfx, ddfy, dfx, dfy;
    for (size_t i = 0, w = 2; i < curveCount; ++i, w += 6) {
        cx1 = world[w], cy1 = world[w + 1], cx2 = world[w + 2], cy2 = world[w + 3], x2 = world[w + 4],
        y2 = world[w + 5];
        // Measures each curve as four chords by forward differences with step 0.25: 0.1875 is 3 *
        // 0.25², 0.09375 is 6 * 0.25³ and 0.75 is 3 * 0.25. Each following chord then needs only
        // additions. mCurves holds running totals, as findSpan expects.
        tmpx = (x1 - cx1 * 2 + cx2) * 0.1875f;
        tmpy = (y1 - cy1 * 2 + cy2) * 0.1875f;
        dddfx = ((cx1 - cx2) * 3 - x1 + x2) * 0.09375f;
        dddfy = ((cy1 - cy2) * 3 - y1 + y2) * 0.09375f;
        ddfx = tmpx * 2 + dddfx;
        ddfy = tmpy * 2 + dddfy;
        dfx = (cx1 - x1) * 0.75f + tmpx + dddfx * 0.16666667f;
        dfy = (cy1 - y1) * 0.75f + tmpy + dddfy * 0.16666667f;
        pathLength += std::sqrt(dfx * dfx + dfy * dfy);
        dfx += ddfx, dfy += ddfy, ddfx += dddfx, ddfy += dddfy;
        pathLength += std::sqrt(dfx * dfx + dfy * dfy);
        dfx += ddfx, dfy += ddfy;
        pathLength += std::sqrt(dfx * dfx + dfy * dfy);
        dfx += ddfx + dddfx, dfy += ddfy + dddfy;
        pathLength += std::sqrt(dfx * dfx + dfy * dfy);
        mCurves[i] = pathLength;
        x1 = x2, y1 = y2;
    }
    if (percentPosition) {
        position *= pathLength;
    } else {
        // A fixed position counts in setup units, so it is scaled to the posed path: 50 on a setup
        // length of 200 becomes 75 when the path now measures 300.
        const Vector<float>& lengths = path.getLengths();
        const float setupLength = curveCount - 1 < lengths.size() ? lengths[curveCount - 1] : 0.0f;
        if (setupLength > 0)
            position *= pathLength / setupLength;
    }
    if (percentSpacing)
        for (int i = 1; i < spacesCount; ++i)
            mSpaces[i] *= pathLength;

    float curveLength = 0;
    for (size_t i = 0, o = 0, curve = 0, segment = 0; i < static_cast<size_t>(spacesCount); ++i, o += 3) {
        const float space = mSpaces[i];
        position += space;
        float p = position;
        if (closed) {
            // Without the test, a path shrunk to a point would make fmod return NaN.
            p = pathLength > 0 ? std::fmod(p, pathLength) : 0.0f;
            if (p < 0)
                p += pathLength;
            curve = 0;
        } else if (p < 0) {
            addBeforePosition(p, world, 0, out, o);
            continue;
        } else if (p > pathLength) {
            // The last handle and the last knot are the final four floats of the reordered list.
            addAfterPosition(p - pathLength, world, verticesLength - 4, out, o);
            continue;
        }
        curve = findSpan(mCurves, curve, curveCount, p);
        {
            const float length = mCurves[curve], prev = curve == 0 ? 0.0f : mCurves[curve - 1];
            // Kept as a fraction, not a distance, because the finer measurement below gives the
            // same curve a slightly different length.
            p = length - prev > 0 ? (p - prev) / (length - prev) : 0.0f;
        }
        // Points that share a curve also share its chord table, so it is built only when the curve
        // changes.
        if (curve != prevCurve) {
            prevCurve = curve;
            const size_t ii = curve * 6;
            x1 = world[ii], y1 = world[ii + 1], cx1 = world[ii + 2], cy1 = world[ii + 3];
            cx2 = world[ii + 4], cy2 = world[ii + 5], x2 = world[ii + 6], y2 = world[ii + 7];
            // The same forward differences with step 0.1, giving ten chords: 0.03 is 3 * 0.1²,
            // 0.006 is 6 * 0.1³ and 0.3 is 3 * 0.1.
            tmpx = (x1 - cx1 * 2 + cx2) * 0.03f;
            tmpy = (y1 - cy1 * 2 + cy2) * 0.03f;
            dddfx = ((cx1 - cx2) * 3 - x1 + x2) * 0.006f;
            dddfy = ((cy1 - cy2) * 3 - y1 + y2) * 0.006f;
            ddfx = tmpx * 2 + dddfx;
            ddfy = tmpy * 2 + dddfy;
            dfx = (cx1 - x1) * 0.3f + tmpx + dddfx * 0.16666667f;
            dfy = (cy1 - y1) * 0.3f + tmpy + dddfy * 0.16666667f;
            curveLength = std::sqrt(dfx * dfx + dfy * dfy);
            mSegments[0] = curveLength;
            for (size_t s = 1; s < 8; ++s) {
                dfx += ddfx, dfy += ddfy, ddfx += dddfx, ddfy += dddfy;
                curveLength += std::sqrt(dfx * dfx + dfy * dfy);
                mSegments[s] = curveLength;
            }
            dfx += ddfx, dfy += ddfy;
            curveLength += std::sqrt(dfx * dfx + dfy * dfy);
            mSegments[8] = curveLength;
            dfx += ddfx + dddfx, dfy += ddfy + dddfy;
            curveLength += std::sqrt(dfx * dfx + dfy * dfy);
            mSegments[9] = curveLength;
            // The old segment belonged to another curve, so the search has to start over.
            segment = 0;
        }
        p *= curveLength;
        segment = findSpan(mSegments, segment, 10, p);
        {
            const float length = mSegments[segment], prev = segment == 0 ? 0.0f : mSegments[segment - 1];
            // Equal distances thus become uneven parameter steps. If segment 3 covers 30 to 42 and
            // p is 36, the result is 3.5, which the factor 0.1 below turns into parameter 0.35.
            p = segment + (length - prev > 0 ? (p - prev) / (length - prev) : 0.0f);
        }
        addCurvePosition(p * 0.1f, x1, y1, cx1, cy1, cx2, cy2, x2, y2, out, o, tangents || (i > 0 && space < Epsilon));
    }
    return out;
}

}  // namespace spine
