#include "menus/KsPictureNodes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"
#include "menus/ModFolder.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsVariablePictureNode, Node)
ORKA_GLYX_DEFINE_CLASS(KsTransformNode, TransformNode)
ORKA_GLYX_DEFINE_CLASS(KsTransformNodeSize, TransformNode)
ORKA_GLYX_DEFINE_CLASS(KsAnimationNode, Node)
ORKA_GLYX_DEFINE_CLASS(KsBinkNode, Node)

namespace {
const float c_white[4] = {1, 1, 1, 1};

// The text of a data object cut to size - 1 characters; "" without one.
void textOf(System& system, Data* data, char* buffer, int size) {
  buffer[0] = 0;
  if (data) data->getText(system, buffer, size);
}

void drawOver(System& system, PaintState& paint, PictureHandle picture, const Area& area, const Area* clip,
              const float rgba[4]) {
  passRectangle(&paint, system, picture, clip, area.x, area.y, area.x + area.width, area.y + area.height, area.z,
                rgba);
}
}  // namespace

// ---- picture by name ----

bool KsVariablePictureNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitData(system, &pictureName, "picture str") &&
         visitor.visitData(system, &redraw, "redraw");
}

bool KsVariablePictureNode::update(System& system, NodeState& state, Area& area, float timeStep) {
  if (!redraw) return false;
  if (redraw->getFloat(system) > 0) {
    redraw->setFloat(system, 0);
    char name[256];
    textOf(system, pictureName, name, sizeof name);
    picture = system.loadPicture(name);
  }
  return Node::update(system, state, area, timeStep);
}

void KsVariablePictureNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  drawOver(system, paint, picture, area, clip, c_white);
}

// ---- transforms ----

void KsDataTransformNode::refresh(System& system) {
  if (xData) x = xData->getFloat(system);
  if (yData) y = yData->getFloat(system);
  if (widthData) width = widthData->getFloat(system);
  if (heightData) height = heightData->getFloat(system);
}

bool KsDataTransformNode::update(System& system, NodeState&, Area&, float) {
  refresh(system);
  return true;
}

bool KsTransformNode::describe(System& system, FieldVisitor& visitor) {
  bool ok = Node::describe(system, visitor) && visitor.visitData(system, &xData, "X") &&
            visitor.visitData(system, &yData, "Y") && visitor.visitFloat(&width, "Width") &&
            visitor.visitFloat(&height, "Height") && visitor.visitChildNode(system, &m_child, "Transformed node");
  refresh(system);
  return ok;
}

bool KsTransformNodeSize::describe(System& system, FieldVisitor& visitor) {
  bool ok = Node::describe(system, visitor) && visitor.visitFloat(&x, "X") && visitor.visitFloat(&y, "Y") &&
            visitor.visitData(system, &widthData, "Width") && visitor.visitData(system, &heightData, "Height") &&
            visitor.visitChildNode(system, &m_child, "Transformed node");
  refresh(system);
  return ok;
}

// ---- frame series ----

bool KsAnimationNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitData(system, &name, "Picture name (without extension)") &&
         visitor.visitInt(&frames, "Frames") && visitor.visitBool(&start, "Start") &&
         visitor.visitBool(&looping, "Looping");
}

bool KsAnimationNode::update(System& system, NodeState&, Area&, float) {
  if (!name || !start) return true;
  if (m_counter > frames) {
    m_counter = 0;
    if (looping) return true;
    start = false;
    return false;
  }
  // Frames past the last handle keep the series' timing but load nothing.
  if (m_counter < c_handles) {
    char base[128];
    textOf(system, name, base, sizeof base);
    char file[160];
    std::snprintf(file, sizeof file, "%s_%d.tga", base, m_counter);
    m_frames[m_counter] = system.loadPicture(file);
  }
  ++m_counter;
  return true;
}

// ---- movie ----

bool KsBinkNode::describe(System& system, FieldVisitor& visitor) {
  bool ok = Node::describe(system, visitor) &&
            visitor.visitData(system, &movie, "Bink filename (without extension)") &&
            visitor.visitData(system, &background, "Background picture") &&
            visitor.visitFloat(&fadeTime, "Fade time") && visitor.visitData(system, &play, "Play");
  if (m_adjustPath) {
    // The movie's picture lies in the mod folder, two levels above where menu pictures are looked up.
    if (movie) {
      char name[c_nameSize];
      textOf(system, movie, name, sizeof name);
      std::string path = "../../" + currentModFolder() + name;
      movie->setString(system, path.c_str());
    }
    m_adjustPath = false;
  }
  return ok;
}

bool KsBinkNode::update(System& system, NodeState&, Area&, float timeStep) {
  if (!play) return true;
  char name[c_nameSize];
  if (play->getFloat(system) == 0) {
    if (background) {
      textOf(system, background, name, sizeof name);
      if (std::strcmp(name, m_lastName) != 0) {
        std::snprintf(m_lastName, sizeof m_lastName, "%s", name);
        m_current = system.loadPicture(name);
        m_fade = 0;
      }
    }
    return true;
  }
  if (movie) {
    textOf(system, movie, name, sizeof name);
    if (std::strcmp(name, m_lastName) != 0) {
      std::snprintf(m_lastName, sizeof m_lastName, "%s", name);
      m_previous = m_current;
      std::string file = std::string(name) + ".tga";
      m_current = system.loadPicture(file.c_str());
      m_fade = 0;
    }
  }
  if (m_fade < 1) {
    // A fade time of 0 or below fades at once (and never divides 0 by 0).
    m_fade = fadeTime > 0 ? std::min(m_fade + timeStep / fadeTime, 1.0f) : 1.0f;
  }
  return true;
}

void KsBinkNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  if (!play) return;
  if (play->getFloat(system) != 0 && m_fade < 1) {
    const float outgoing[4] = {1, 1, 1, 1 - m_fade};
    const float incoming[4] = {1, 1, 1, m_fade};
    if (m_previous) drawOver(system, paint, m_previous, area, clip, outgoing);
    if (m_current) drawOver(system, paint, m_current, area, clip, incoming);
    return;
  }
  drawOver(system, paint, m_current, area, clip, c_white);
}

}  // namespace orka::glyx
