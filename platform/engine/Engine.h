// Everything of the engine in one include.
//
// Conventions: engine space has its origin at the bottom left of the window, y up, in points
// (pixels divided by the content scale factor). Rotations are degrees, clockwise on screen.
// Default anchors: Node, Scene, Layer, Menu and ParticleSystem (0, 0); Sprite, LabelBMFont and
// menu items (0.5, 0.5). create() returns autoreleased objects; addChild and runAction retain.
// A frame: actions step, then per-node updates and timers, then a pending scene change, then
// the running scene and the notification node are drawn and the autorelease pool is drained.
#pragma once

#include "platform/engine/ActionManager.h"
#include "platform/engine/Actions.h"
#include "platform/engine/Application.h"
#include "platform/engine/BMFont.h"
#include "platform/engine/ClippingNode.h"
#include "platform/engine/Director.h"
#include "platform/engine/DrawNode.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Keys.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Menu.h"
#include "platform/engine/Node.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Plist.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Touch.h"
#include "platform/engine/Transition.h"
#include "platform/engine/Types.h"
