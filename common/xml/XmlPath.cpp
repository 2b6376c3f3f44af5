/*
 * Splits a path into steps, then applies them one after another: the nodes one step selects are
 * the contexts of the next. An absolute path starts at the top of the context's tree, any other at
 * the context itself. Each step walks the whole scope in document order and visits a node once, so
 * results need no sorting and hold no repeats.
 */
#include "common/xml/XmlPath.h"

#include <QStringList>
#include <unordered_set>

namespace {

const QString kAnyElement = QStringLiteral("*");
const QString kSelf = QStringLiteral(".");

struct Step {
    bool anyDepth = false;
    QString name;
};

struct ParsedPath {
    bool absolute = false;
    std::vector<Step> steps;
};

bool IsStepName(const QString& name) {
    return name == kAnyElement || name == kSelf || IsValidXmlName(name);
}

std::optional<ParsedPath> ParsePath(const QString& path) {
    ParsedPath parsed;
    parsed.absolute = path.startsWith(u'/');
    bool anyDepth = path.startsWith(QStringLiteral("//"));
    const QString rest = path.mid(anyDepth ? 2 : parsed.absolute ? 1 : 0);
    // "/" alone is valid and has no steps, so it selects the top node; an empty path and a bare
    // "//" are refused.
    if (rest.isEmpty()) {
        if (parsed.absolute && !anyDepth) return parsed;
        return std::nullopt;
    }
    const QStringList segments = rest.split(u'/');
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString& segment = segments[i];
        // An empty segment comes from "//" inside the path: "a//b" splits into "a", "" and "b",
        // and the flag passes to "b". At either end, or following another "//", it is an error, as
        // in "a/" or "a///b".
        if (segment.isEmpty()) {
            if (anyDepth || i == 0 || i + 1 == segments.size()) return std::nullopt;
            anyDepth = true;
            continue;
        }
        if (!IsStepName(segment) || (anyDepth && segment == kSelf)) return std::nullopt;
        parsed.steps.push_back({anyDepth, segment});
        anyDepth = false;
    }
    return parsed;
}

XmlNodePtr TopOf(XmlNodePtr node) {
    while (XmlNodePtr parent = node->GetParentNode()) node = std::move(parent);
    return node;
}

bool Matches(const CXmlNode& node, const Step& step) {
    return node.GetNodeType() == NODE_ELEMENT &&
           (step.name == kAnyElement || node.GetNodeName() == step.name);
}

// One pass over the scope's subtree in document order: a node is taken when its parent is a
// context (child step) or when any of its ancestors is (any-depth step).
std::vector<XmlNodePtr> ApplyStep(const XmlNodePtr& scope, const std::vector<XmlNodePtr>& contexts,
                                  const Step& step) {
    std::unordered_set<const CXmlNode*> contextSet;
    for (const auto& node : contexts) contextSet.insert(node.get());

    struct Frame {
        const XmlNodePtr* node;
        bool parentIsContext;
        bool ancestorIsContext;
    };
    std::vector<XmlNodePtr> result;
    // The scope starts with both flags false, so a step never selects the scope itself, only nodes
    // below it.
    std::vector<Frame> pending{{&scope, false, false}};
    while (!pending.empty()) {
        const Frame frame = pending.back();
        pending.pop_back();
        const CXmlNode& node = **frame.node;
        const bool related = step.anyDepth ? frame.ancestorIsContext : frame.parentIsContext;
        if (related && Matches(node, step)) result.push_back(*frame.node);

        // Being a context matters to the nodes below, not to this one, so it is worked out after
        // the match and handed down.
        const bool isContext = contextSet.contains(&node);
        const auto& children = node.GetChildNodes();
        // Pushed in reverse so that the first child is popped first, which keeps document order.
        // The frames point into the child lists, so the tree must not change during the walk.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back({&*it, isContext, frame.ancestorIsContext || isContext});
    }
    return result;
}

}  // namespace

std::optional<std::vector<XmlNodePtr>> SelectXmlPath(const XmlNodePtr& context, const QString& path) {
    if (!context) return std::nullopt;
    const std::optional<ParsedPath> parsed = ParsePath(path);
    if (!parsed) return std::nullopt;

    const XmlNodePtr scope = parsed->absolute ? TopOf(context) : context;
    std::vector<XmlNodePtr> nodes{scope};
    for (const Step& step : parsed->steps) {
        // "." leaves the set as it is: "./a" selects the same as "a".
        if (step.name == kSelf) continue;
        nodes = ApplyStep(scope, nodes, step);
        // A valid path without matches gives an empty list, not nullopt.
        if (nodes.empty()) break;
    }
    return nodes;
}
