#include "menus/KsListBoxNode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/menu/QuadOutputCache.h"
#include "glyx/FieldVisitor.h"
#include "glyx/System.h"
#include "menus/KsListBoxData.h"
#include "menus/MouseButtons.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsListBoxNode, Node)
ORKA_GLYX_DEFINE_CLASS(KsNewListBoxNode, KsListBoxNode)

namespace {

const float c_black[4] = {0, 0, 0, 1};
const float c_white[4] = {1, 1, 1, 1};
const float c_tooltipFill[4] = {0.8f, 0.8f, 0.8f, 1};
const float c_tooltipText[4] = {0.2f, 0.2f, 0.2f, 1};
const float c_outline[7][2] = {{0, -1}, {-1, 0}, {2, 0}, {1, -1}, {1, 1}, {0, 1}, {1, 2}};
const float c_glow[8][2] = {{1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}};

float snap(float value, float scale) { return std::floor(value * scale + 0.5f) / scale; }

bool nodeHasFocus(const NodeState& state) { return state.current < 0; }

}  // namespace

KsListBoxData* KsNewListBoxNode::list() const {
  if (!listData || !isDerivedFrom(listData->getClassInfo(), &KsListBoxData::staticClassInfo())) return nullptr;
  return static_cast<KsListBoxData*>(listData);
}

bool KsNewListBoxNode::describe(System& system, FieldVisitor& visitor) {
  Data* data = listData;
  bool ok = Node::describe(system, visitor) &&
            visitor.visitData(system, &data, "Listbox data", &ListBoxData::staticClassInfo());
  listData = static_cast<ListBoxData*>(data);
  if (KsListBoxData* shown = list()) shown->boundList = this;
  ok = ok && visitor.visitFont(system, &font, "Font") &&
       visitor.visitAction(system, &selectAction, "Select action") &&
       visitor.visitAction(system, &focusAction, "Focus action") &&
       visitor.visitSound(system, &stepSound, "Step sound") &&
       visitor.visitSound(system, &selectSound, "Select sound") &&
       visitor.visitSound(system, &failedSelectSound, "Failed select sound") &&
       visitor.visitFloat(&rowHeight, "Row height") && visitor.visitBool(&isSelectable, "IsSelectable") &&
       visitor.visitBool(&border, "Border or not") &&
       visitor.visitFloat(&background[0], "Background color red") &&
       visitor.visitFloat(&background[1], "Background color green") &&
       visitor.visitFloat(&background[2], "Background color blue") &&
       visitor.visitFloat(&background[3], "Background color alpha") &&
       visitor.visitFloat(&scrollbarWidth, "Scrollbar width") &&
       visitor.visitFloat(&frame[0], "Frame color red") && visitor.visitFloat(&frame[1], "Frame color green") &&
       visitor.visitFloat(&frame[2], "Frame color blue") && visitor.visitFloat(&frame[3], "Frame color alpha") &&
       visitor.visitFloat(&selectColor[0], "Select color red") &&
       visitor.visitFloat(&selectColor[1], "Select color green") &&
       visitor.visitFloat(&selectColor[2], "Select color blue") &&
       visitor.visitFloat(&selectColor[3], "Select color alpha") &&
       visitor.visitBool(&showTooltip, "Show tooltip") &&
       visitor.visitFloat(&scrollbarOffset, "Scrollbar offset from border");
  underlayFont = system.loadFont("Zuzodavi_2.dif");
  overlayFont = system.loadFont("Zuzodavi_2_inv.dif");
  return ok;
}

void KsNewListBoxNode::execute(System& system, Action* action, Area& area, NodeState& state) {
  if (!action) return;
  EventRecord press;
  press.kind = ButtonPress;
  press.value = Select;
  press.repeatCount = 1;
  action->execute(system, area, state, press);
}

void KsNewListBoxNode::selectPrevious(KsListBoxData& data) {
  if (data.selected < 1) return;
  data.setSelected(data.selected - 1);
  if (data.selected < top) --top;
}

void KsNewListBoxNode::selectNext(System& system, KsListBoxData& data, const Area& area) {
  if (data.selected >= data.getElementCount(system) - 1) return;
  system.playSound(stepSound, 1.0f);
  data.setSelected(data.selected + 1);
  if ((area.height - 2 * rowHeight) / rowHeight + static_cast<float>(top) - 1 <= static_cast<float>(data.selected))
    ++top;
}

void KsNewListBoxNode::pageUp() { top = std::max(top - drawnCount, 0); }

void KsNewListBoxNode::pageDown(System& system, KsListBoxData& data) {
  const int last = data.getElementCount(system) - drawnCount;
  top = top + drawnCount <= last ? top + drawnCount : last;
  // Entries removed since the last paint can leave less than a page.
  if (top < 0) top = 0;
}

void KsNewListBoxNode::runCommand(System& system, Area& area, NodeState& state, int command) {
  KsListBoxData* data = list();
  switch (command) {
    case c_selectPrevious: selectPrevious(*data); break;
    case c_selectNext: selectNext(system, *data, area); break;
    case c_scrollUp: top = std::max(top - 1, 0); break;
    case c_scrollDown: top = std::max(std::min(top + 1, entryCount - drawnCount), 0); break;
    case c_pageUp: pageUp(); break;
    case c_pageDown: pageDown(system, *data); break;
    case c_selectionChanged:
      if (isSelectable) execute(system, focusAction, area, state);
      break;
    case c_scrollToTarget: scrollPending = true; break;
    default: break;
  }
}

void KsNewListBoxNode::dragStep(System& system, KsListBoxData& data, const Area& area, float timeStep) {
  dragPoll += timeStep;
  if (dragPoll > c_dragPollSeconds) {
    if (primaryMouseButton() != MouseButtonState::Down) dragging = false;
    dragPoll = 0;
  }
  if (!dragging || entryCount <= 0) return;
  const float pointerY = system.getPointerPosition().y;
  float d = static_cast<float>(std::abs(std::abs(static_cast<int>(lastPointerY)) - std::abs(static_cast<int>(pointerY))));
  const float step = (area.y + area.height + scrollbarInset) / static_cast<float>(entryCount) * data.dragScale;
  if (d <= step || step <= 0) return;
  if (pointerY > lastPointerY) {
    do {
      top = std::min(top + 1, entryCount - drawnCount);
      d -= step;
    } while (d > step);
  } else {
    do {
      d -= step;
      top = std::max(top - 1, 0);
    } while (d > step);
  }
  lastPointerY = pointerY;
}

void KsNewListBoxNode::hoverStep(System& system, KsListBoxData& data, const Area& area, float timeStep) {
  const Point at = system.getPointerPosition();
  const bool inside = area.x < at.x && at.x < area.x + area.width - 20 && area.y + rowHeight < at.y &&
                      at.y < area.y + area.height - 1.5f * rowHeight;
  if (!inside) {
    hovering = false;
    return;
  }
  if (at.x != hoverX || at.y != hoverY) {
    hoverX = at.x, hoverY = at.y;
    hoverTime = 0;
  } else {
    hoverTime += timeStep;
  }
  if (hoverTime <= c_tooltipSeconds) {
    hovering = false;
    return;
  }
  hoveredEntry = static_cast<int>((static_cast<float>(std::abs(static_cast<int>(area.y - at.y))) - rowHeight) /
                                  rowHeight) + top;
  const float across = at.x - area.x;
  hovering = false;
  for (int r = 1; r <= data.rowCount; ++r) {
    const ListBoxRow* next = data.row(static_cast<unsigned>(r));
    const float bound = next && next->position != 0 ? static_cast<float>(next->position) : areaWidth;
    if (bound > across) {
      hoveredRow = r - 1;
      hovering = true;
      break;
    }
  }
}

bool KsNewListBoxNode::update(System& system, NodeState& state, Area& area, float timeStep) {
  areaWidth = area.width;
  clock += timeStep;
  if (pressedEntry != -1 && clock - pressTime > c_doubleClickSeconds) pressedEntry = -1;
  KsListBoxData* data = list();
  if (!data) return true;
  if (data->selected == -1 && data->getElementCount(system) > 0) data->setSelected(0);
  // Commands posted while these run (a selection change) wait for the next update.
  std::deque<int> queued;
  queued.swap(commands);
  for (int command : queued) runCommand(system, area, state, command);
  if (dragging)
    dragStep(system, *data, area, timeStep);
  else
    hoverStep(system, *data, area, timeStep);
  return true;
}

bool KsNewListBoxNode::onButtonPress(System& system, Area& area, NodeState& state, int button, int, int) {
  KsListBoxData* data = list();
  if (!data) return false;
  const int count = data->getElementCount(system);
  switch (button) {
    case Upwards: selectPrevious(*data); return false;
    case Downwards: selectNext(system, *data, area); return false;
    case PageUp: pageUp(); return false;
    case PageDown: pageDown(system, *data); return false;
    case ScrollUp: runCommand(system, area, state, c_scrollUp); return false;
    case ScrollDown: runCommand(system, area, state, c_scrollDown); return false;
    case Enter:
      if (nodeHasFocus(state) && data->selected <= drawnCount && isSelectable) enterArmed = true;
      return false;
    case Select: break;
    default: return false;
  }
  if (enterArmed) {
    enterArmed = false;
    return false;
  }
  if (pressLatch) return false;
  pressLatch = true;
  const Point at = system.getPointerPosition();
  const float sbLeft = area.x + area.width - (scrollbarWidth + scrollbarOffset) - 4;
  if (sbLeft <= at.x && at.x <= area.x + area.width - scrollbarOffset + 4 && area.y + 2 * rowHeight - 2 <= at.y &&
      at.y <= area.y + area.height - 2 * rowHeight + 2) {
    if (thumbY <= at.y && at.y <= thumbY + thumbHeight) {
      dragging = true;
      dragPoll = 0;
      lastPointerY = at.y;
    } else if (at.y > thumbY + thumbHeight) {
      pageDown(system, *data);
    } else {
      pageUp();
    }
    return false;
  }
  if (!(at.x < sbLeft - scrollbarOffset && area.y + 2 * rowHeight - 12 < at.y &&
        at.y < area.y + area.height - 2 * rowHeight + 12))
    return false;
  // A list that is only read (the HUD's message lines, the scoreboard) takes
  // no click: it lies over the spawn screen's map, whose click must reach it.
  if (!isSelectable) return false;
  {
    pressTime = clock;
    const float d = static_cast<float>(std::abs(static_cast<int>(area.y - at.y)));
    int line = static_cast<int>((d - rowHeight) / rowHeight);
    const float s = data->lineSpacing;
    if (s != 0) line = static_cast<int>((d - rowHeight - s * static_cast<float>(line)) / (s + rowHeight));
    const int entry = std::min(top + line, count - 1);
    data->setSelected(entry);
    if (pressedEntry == -1) pressedEntry = entry;
    execute(system, focusAction, area, state);
  }
  if (data->activate(system)) {
    system.playSound(failedSelectSound, 1.0f);
    return true;
  }
  system.playSound(selectSound, 1.0f);
  return false;
}

bool KsNewListBoxNode::finishPress(System& system, Area& area, NodeState& state, int button, bool inside) {
  dragging = false;
  pressLatch = false;
  if (button != Select) return false;
  if (enterArmed) {
    enterArmed = false;
    return false;
  }
  KsListBoxData* data = list();
  if (!data) return true;
  const Point at = system.getPointerPosition();
  const bool across = at.x < area.x + area.width - (scrollbarWidth + scrollbarOffset) - scrollbarOffset;
  const float low = area.y + area.height - 1.5f * rowHeight;
  const bool vertical = inside ? area.y + 1.5f * rowHeight - 10 < at.y && at.y < low + 10 : at.y < low;
  if (!across || !vertical || data->selected > data->getElementCount(system)) return true;
  if (clock - pressTime < c_doubleClickSeconds && lastReleaseTime != 0 &&
      clock - lastReleaseTime < c_doubleClickSeconds && isSelectable && nodeHasFocus(state) &&
      pressedEntry == data->selected) {
    execute(system, selectAction, area, state);
    clock = pressTime = lastReleaseTime = 0;
    pressedEntry = -1;
    return false;
  }
  lastReleaseTime = clock;
  return true;
}

bool KsNewListBoxNode::onButtonRelease(System& system, Area& area, NodeState& state, int button, int) {
  return finishPress(system, area, state, button, true);
}

bool KsNewListBoxNode::onButtonReleaseOutside(System& system, Area& area, NodeState& state, int button, int) {
  return finishPress(system, area, state, button, false);
}

bool KsNewListBoxNode::onPreShow(System& system, Area& area, NodeState&) {
  areaWidth = area.width;
  KsListBoxData* data = list();
  if (!data) return false;
  const bool result = data->validateSelection(system);
  const int s = data->selected;
  if (s < top) {
    top = s;
  } else {
    const float lines = area.height / rowHeight;
    if (static_cast<float>(top) + lines - 2 <= static_cast<float>(s)) top = s - static_cast<int>(lines - 3);
  }
  return result;
}

float KsNewListBoxNode::columnWidth(const KsListBoxData& data, int row) const {
  const ListBoxRow* own = data.row(static_cast<unsigned>(row));
  const float start = own ? static_cast<float>(own->position) : 0;
  float end = areaWidth - 30;
  for (size_t r = static_cast<size_t>(row) + 1; r < data.rows.size(); ++r)
    if (data.rows[r]->visible) {
      end = static_cast<float>(data.rows[r]->position);
      break;
    }
  return end - start - 20;
}

void KsNewListBoxNode::quad(System& system, const PaintState& paint, const Area* clip, float x0, float y0,
                            float x1, float y1, float z, const float rgba[4], PictureHandle picture) {
  passRectangle(&paint, system, picture, clip, x0, y0, x1, y1, z, rgba);
}

namespace {

// One glyph quad at the pen, its top at the baseline less the glyph's ascent.
QuadRecord glyphQuad(const GlyphMetrics& m, float pen, float baseline, float z, const float rgba[4],
                     const Area* clip) {
  QuadRecord record;
  record.clip = clip;
  const float xs[4] = {pen, pen + m.width, pen + m.width, pen};
  const float topY = baseline - m.ascent;
  const float ys[4] = {topY, topY, topY + m.height, topY + m.height};
  for (int i = 0; i < 4; ++i) {
    Corner& c = record.corners[i];
    c.x = xs[i], c.y = ys[i], c.z = z;
    c.red = rgba[0], c.green = rgba[1], c.blue = rgba[2], c.alpha = rgba[3];
  }
  return record;
}

}  // namespace

void KsNewListBoxNode::drawText(System& system, KsListBoxData& data, const ListBoxCell& cell, int entry, float pen,
                                float baseline, float z, float scale, float limit, const Area* clip,
                                const PaintState& paint) {
  const float colour[4] = {cell.red, cell.green, cell.blue, cell.alpha};
  const float shadow[4] = {0, 0, 0, cell.alpha};
  const float glow = 800.0f / static_cast<float>(data.referenceWidth > 0 ? data.referenceWidth : 800);
  float width = 0;
  for (int k = 0;; ++k) {
    const int c = data.getCharAt(system, entry, k);
    if (!c) break;
    GlyphMetrics m;
    if (!system.getGlyphMetrics(c, font, m)) m = GlyphMetrics();
    const float advance = m.before + m.width + m.after;
    const float x = scale != 1.0f ? snap(pen, scale) : pen;
    const float y = scale != 1.0f ? snap(baseline, scale) : baseline;
    auto draw = [&](FontHandle with, const GlyphMetrics& metrics, float dx, float dy, float depth,
                    const float rgba[4], QuadRecord* prepared = nullptr) {
      QuadRecord record = prepared ? *prepared : glyphQuad(metrics, x + dx, y + dy, depth, rgba, clip);
      passText(&paint, system, c, with, k, record);
    };
    if (data.outlineText)
      for (const auto& offset : c_outline) draw(font, m, offset[0], offset[1], z, shadow);
    if (data.fontPairText) {
      GlyphMetrics under;
      if (!system.getGlyphMetrics(c, underlayFont, under)) under = GlyphMetrics();
      draw(underlayFont, under, 0, 0, z, shadow);
      draw(overlayFont, m, 0, 0, z, colour);
    } else if (data.glowText) {
      QuadRecord solid = glyphQuad(m, x, y, z, colour, clip);
      solid.blendEnabled = 0;
      solid.alphaTestFunction = data.textAlphaTest;
      solid.depthFunction = 2;
      draw(font, m, 0, 0, z, colour, &solid);
      for (const auto& offset : c_glow) draw(font, m, offset[0] * glow, offset[1] * glow, z - 0.001f, shadow);
      pen += glow;
    } else {
      QuadRecord plain = glyphQuad(m, x, y, z, colour, clip);
      plain.sourceBlend = data.textSourceBlend;
      plain.destinationBlend = data.textDestBlend;
      plain.alphaTestFunction = data.textAlphaTest;
      plain.alphaReference = data.textAlphaRef;
      draw(font, m, 0, 0, z, colour, &plain);
    }
    pen += advance;
    width += advance;
    // Cut after the first character that crosses the column.
    if (width > limit) break;
  }
}

void KsNewListBoxNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  const float x = area.x, y = area.y, w = area.width, h = area.height;
  quad(system, paint, clip, x, y, x + w, y + h - 12, 0, background);
  if (border) {
    quad(system, paint, clip, x, y + rowHeight, x + w, y + rowHeight + 2, 0, frame);
    quad(system, paint, clip, x + w - 2, y + rowHeight + 2, x + w, y + h - rowHeight, 0, frame);
    quad(system, paint, clip, x, y + h - rowHeight - 2, x + w - 2, y + h - rowHeight, 0, frame);
    quad(system, paint, clip, x, y + rowHeight + 2, x + 2, y + h - rowHeight, 0, frame);
  }
  KsListBoxData* data = list();
  if (!data) return;
  drawnCount = 0;
  entryCount = data->getElementCount(system);
  const char* fontName = system.getFontName(font);
  const float scale = fontName && std::strstr(fontName, ".dif") ? system.getFontScale(font) : 1.0f;
  const int pageSize = std::min(static_cast<int>(data->maxVisibleLines), entryCount);
  for (size_t r = 0; r < data->rows.size(); ++r) {
    ListBoxRow& row = *data->rows[r];
    float baseline = y + 2 * rowHeight;
    const float limit = columnWidth(*data, static_cast<int>(r));
    for (int i = top; i < top + pageSize; ++i) {
      const auto entry = static_cast<unsigned>(i);
      if (r == 0)
        if (const ListBoxCell* first = data->cell(0, entry); first && first->hasBackground) {
          const float bar[4] = {first->backgroundRed, first->backgroundGreen, first->backgroundBlue,
                                first->backgroundAlpha};
          const float bx = x + first->backgroundXOffset, by = baseline + first->backgroundYOffset;
          quad(system, paint, clip, bx, by, bx + w, by + first->backgroundHeight, 0, bar);
        }
      data->readRow = &row;
      if (baseline > y + h - rowHeight || !row.visible) continue;
      if (r == 0 && i == data->selected && isSelectable)
        quad(system, paint, clip, x + 2, baseline - rowHeight + 2,
             x + 2 + w - ((scrollbarOffset + 1) * 2 + scrollbarWidth + 4), baseline + 2, 0, selectColor);
      if (ListBoxCell* cell = row.cell(entry)) {
        if (cell->isPicture) {
          if (cell->texture) {
            const float colour[4] = {cell->red, cell->green, cell->blue, cell->alpha};
            const float px = x + 10 + cell->xOffset, py = baseline - cell->yOffset;
            quad(system, paint, clip, px, py, px + cell->width, py + cell->height, area.z, colour, cell->texture);
          }
        } else if (!(data->glowText && r == 1 && cell->cacheSlot >= 0)) {
          const bool capture = data->glowText && r == 1 && data->renderCache;
          if (capture) data->renderCache->beginCapture();
          baseline += data->lineSpacing;
          drawText(system, *data, *cell, i, x + 10 + static_cast<float>(row.position), baseline, area.z, scale,
                   limit, clip, paint);
          if (capture) cell->cacheSlot = data->renderCache->endCapture();
        }
      }
      if (r == 0) ++drawnCount;
      baseline += rowHeight;
    }
  }
  if (data->renderCache) data->renderCache->draw();
  if (data->showScrollbar) {
    bool shown = true;
    if (entryCount > drawnCount) {
      thumbHeight = std::max((h - scrollbarInset - 2 * rowHeight) * static_cast<float>(drawnCount) /
                                 static_cast<float>(entryCount),
                             4.0f);
      thumbY = y + scrollbarInset + (h - thumbHeight - 52) * static_cast<float>(top) /
                                        static_cast<float>(entryCount - drawnCount);
    } else if (drawnCount > 0) {
      thumbHeight = h - scrollbarInset - (1.5f * rowHeight + 5);
      thumbY = y + scrollbarInset;
    } else {
      shown = false;
    }
    const float sx = x + w - (scrollbarOffset + scrollbarWidth);
    if (shown) quad(system, paint, clip, sx, thumbY, sx + scrollbarWidth, thumbY + thumbHeight, 0, c_white);
  }
  if (hovering && showTooltip) drawTooltip(system, *data, area, clip, paint);
  if (scrollPending) {
    scrollPending = false;
    top = std::max(std::min(std::max(static_cast<int>(data->scrollTarget), 0), entryCount - drawnCount), 0);
  }
}

void KsNewListBoxNode::drawTooltip(System& system, KsListBoxData& data, const Area& area, const Area* clip,
                                   const PaintState& paint) {
  ListBoxRow* row = data.row(static_cast<unsigned>(hoveredRow));
  const ListBoxCell* cell = hoveredEntry >= 0 ? data.cell(static_cast<unsigned>(hoveredRow),
                                                          static_cast<unsigned>(hoveredEntry))
                                              : nullptr;
  if (!row || !cell || cell->isPicture) return;
  data.readRow = row;
  float width = 0;
  for (int k = 0, c; (c = data.getCharAt(system, hoveredEntry, k)) != 0; ++k) {
    GlyphMetrics m;
    if (system.getGlyphMetrics(c, font, m)) width += m.before + m.width + m.after;
  }
  if (width <= columnWidth(data, hoveredRow)) return;
  const Point at = system.getPointerPosition();
  quad(system, paint, clip, at.x - 1, at.y + 19, at.x - 1 + width + 5, at.y + 19 + rowHeight + 1, 0, c_black);
  quad(system, paint, clip, at.x, at.y + 20, at.x + width + 3, at.y + 20 + rowHeight - 2, 0, c_tooltipFill);
  float pen = at.x + 2;
  const float baseline = at.y + 20 + rowHeight - 4;
  for (int k = 0, c; (c = data.getCharAt(system, hoveredEntry, k)) != 0; ++k) {
    GlyphMetrics m;
    if (!system.getGlyphMetrics(c, font, m)) m = GlyphMetrics();
    QuadRecord record = glyphQuad(m, pen, baseline, area.z, c_tooltipText, clip);
    passText(&paint, system, c, font, k, record);
    pen += m.before + m.width + m.after;
  }
}

}  // namespace orka::glyx
