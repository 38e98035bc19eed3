// Skeleton runtime: the whole public surface in one include.
//   Atlas.h           Atlas, AtlasPage, AtlasRegion, TextureLoader
//   SkeletonJson.h    SkeletonJson (reads SkeletonData)
//   SkeletonData.h    SkeletonData, BoneData, SlotData, Skin, EventData, Event, constraint data
//   Skeleton.h        Skeleton, Bone, Slot, IkConstraint, TransformConstraint, PathConstraint
//   Attachments.h     RegionAttachment, MeshAttachment, BoundingBoxAttachment, PathAttachment, ...
//   Animation.h       Animation and the timelines
//   AnimationState.h  AnimationState, AnimationStateData, TrackEntry, listeners
//   Extension.h       SpineExtension, DefaultSpineExtension, getDefaultExtension
#pragma once

#include "Skeleton/Animation.h"
#include "Skeleton/AnimationState.h"
#include "Skeleton/Atlas.h"
#include "Skeleton/Attachments.h"
#include "Skeleton/Extension.h"
#include "Skeleton/Skeleton.h"
#include "Skeleton/SkeletonData.h"
#include "Skeleton/SkeletonJson.h"
#include "Skeleton/SpineCommon.h"
