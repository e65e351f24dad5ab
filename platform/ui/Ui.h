#pragma once
// The UI toolkit in one include: canvases, rectangles, canvas groups, images, labels, buttons, sliders,
// toggles, scroll views, text input with the on-screen keyboard, and pointer routing. Headless it is state
// and input routing; the window draws UiEvents::DrawList() after each frame and feeds pointer and text
// input to UiEvents and OnScreenKeyboard.

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/services/OnScreenKeyboard.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiKind.h"
#include "platform/ui/UiSignal.h"
