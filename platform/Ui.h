#pragma once
// The UI toolkit in one include: canvases, rectangles, canvas groups, images, labels, buttons, sliders,
// toggles, scroll views, text input with the on-screen keyboard, and pointer routing. Headless it is state
// and input routing; the window draws UiEvents::DrawList() after each frame and feeds pointer and text
// input to UiEvents and OnScreenKeyboard.

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/OnScreenKeyboard.h"
#include "platform/RectMask.h"
#include "platform/RectTransform.h"
#include "platform/RichText.h"
#include "platform/ScrollView.h"
#include "platform/Selectable.h"
#include "platform/Slider.h"
#include "platform/TextInput.h"
#include "platform/Toggle.h"
#include "platform/ToggleGroup.h"
#include "platform/UiBehaviour.h"
#include "platform/UiEvents.h"
#include "platform/UiKind.h"
#include "platform/UiSignal.h"
