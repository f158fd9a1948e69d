/*
 * Turns parsed layout XML into a control tree. create reads the file through the manager's
 * resources and hands the bytes to createFromXml, which parses them and gives the root to a
 * Builder. For a Window root, the builder writes the root's attributes into the manager's look,
 * registers each Font, Style and Default child, and builds the first other child that yields a
 * control. Any other root is built directly as one control. Each element name is resolved through
 * the built-in table, then the caller's creator, then the registry, and containers are built
 * recursively.
 */
#include "toolkit/layout/dialog_builder.h"

#include "base/text.h"
#include "toolkit/controls/container.h"
#include "formats/xml/xml_document.h"

namespace pos::tk {
namespace {

class Builder {
public:
    Builder(CPaintManagerUI& manager, const ControlCreator& custom) : manager_(manager), custom_(custom) {}

    std::unique_ptr<Control> document(const XmlElement& root) {
        // A root that is not Window, such as a row template, is built as a single control and
        // touches neither the look nor fonts.
        if (!root.is(L"Window")) return control(root, 0);
        window(root);
        std::unique_ptr<Control> first;
        for (const XmlElement& e : root.children) {
            if (e.is(L"Font")) font(e);
            else if (e.is(L"Style")) manager_.addStyle(e.attributeOr(L"name", L""), e.attributeOr(L"value", L""), shared(e));
            else if (e.is(L"Default"))
                manager_.addDefault(e.attributeOr(L"name", L""), e.attributeOr(L"value", L""), shared(e));
            else if (!first) first = control(e, 0);
        }
        return first;
    }

private:
    // An absent attribute reaches parseBool as an empty string, as in the other flag reads below.
    static bool shared(const XmlElement& e) { return parseBool(e.attributeOr(L"shared", L"")); }

    void window(const XmlElement& e) {
        WindowLook& look = manager_.look();
        for (const XmlAttribute& a : e.attributes) {
            // Attribute names match case-insensitively; values are used as written.
            const std::wstring key = toLowerAscii(a.name);
            const std::wstring& v = a.value;
            // value_or keeps the previous value when the text does not parse, so an unreadable
            // attribute changes nothing.
            if (key == L"size") look.size = parseSize(v).value_or(look.size);
            else if (key == L"sizebox") look.sizeBox = parseRect(v).value_or(look.sizeBox);
            else if (key == L"caption") look.caption = parseRect(v).value_or(look.caption);
            else if (key == L"roundcorner") look.roundCorner = parseSize(v).value_or(look.roundCorner);
            else if (key == L"bkcolor") look.bkColor = parseColor(v).value_or(look.bkColor);
            else if (key == L"bktrans") look.bkTrans = parseBool(v);
            else if (key == L"mininfo") look.minInfo = parseSize(v).value_or(look.minInfo);
            else if (key == L"maxinfo") look.maxInfo = parseSize(v).value_or(look.maxInfo);
            else if (key == L"showshadow") look.showShadow = parseBool(v);
            else if (key == L"shadowimage") look.shadowImage = parseImage(v);
            else if (key == L"shadowsize") look.shadowSize = std::clamp(parseInt(v).value_or(0), 0, 100);
            else if (key == L"shadowcorner") look.shadowCorner = parseRect(v).value_or(look.shadowCorner);
            else if (key == L"layered") look.layered = parseBool(v);
            else if (key == L"textrenderinghint") look.textRenderingHint = parseInt(v).value_or(0);
        }
        // Absurd sizes are held to what a screen could show.
        look.size.cx = std::clamp(look.size.cx, 0, 10000);
        look.size.cy = std::clamp(look.size.cy, 0, 10000);
    }

    void font(const XmlElement& e) {
        FontSpec f;
        f.face = e.attributeOr(L"name", L"");
        // A missing or unreadable size gives 12.
        f.size = parseInt(e.attributeOr(L"size", L"12")).value_or(12);
        f.bold = parseBool(e.attributeOr(L"bold", L""));
        f.underline = parseBool(e.attributeOr(L"underline", L""));
        f.italic = parseBool(e.attributeOr(L"italic", L""));
        // The id is -1 when it is missing or unreadable.
        const int id = parseInt(e.attributeOr(L"id", L"")).value_or(-1);
        manager_.addFont(id, f, parseBool(e.attributeOr(L"default", L"")), shared(e));
    }

    std::unique_ptr<Control> make(std::wstring_view className) {
        // Built-ins are tried first, so a custom creator or a registration under a built-in name
        // such as button is never reached.
        if (auto c = createBuiltinControl(className)) return c;
        if (custom_)
            if (auto c = custom_(className)) return c;
        return createRegisteredControl(className);
    }

    std::unique_ptr<Control> control(const XmlElement& e, int depth) {
        // The root is depth 0, so elements at depth 64 or more are dropped with their whole
        // subtree.
        if (depth >= kMaxLayoutDepth) return nullptr;
        std::unique_ptr<Control> c = make(e.name);
        // An unknown element returns null, and the parent skips it together with all its children.
        if (!c) return nullptr;
        c->setOwner(&manager_, nullptr);
        // The class defaults are applied before the element's own attributes, so the element's own
        // attributes override them.
        if (const auto defaults = manager_.defaultAttributes(c->className())) c->applyAttributeList(*defaults);
        for (const XmlAttribute& a : e.attributes) c->setAttribute(a.name, a.value);
        if (Container* box = c->asContainer()) {
            // Children of a control that is not a container are never built.
            for (const XmlElement& child : e.children)
                if (auto built = control(child, depth + 1)) box->add(std::move(built));
        }
        return c;
    }

    CPaintManagerUI& manager_;
    // Held by reference. This is fine only because a Builder lives entirely inside createFromXml,
    // while the caller's creator is alive.
    const ControlCreator& custom_;
};

}  // namespace

std::unique_ptr<Control> DialogBuilder::create(std::wstring_view layoutIdOrFile, CPaintManagerUI& manager,
                                               const ControlCreator& custom) {
    // The name may be a layout id or a file name. An empty result from readFile means the file
    // could not be read, and create returns null.
    const std::wstring file = manager.resources().resolveFile(layoutIdOrFile);
    const auto bytes = manager.resources().readFile(file);
    if (!bytes) return nullptr;
    // The bytes are viewed as char text, not copied, and bytes keeps them alive until
    // createFromXml returns.
    return createFromXml(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), manager, custom);
}

std::unique_ptr<Control> DialogBuilder::createFromXml(std::string_view xml, CPaintManagerUI& manager,
                                                      const ControlCreator& custom) {
    const XmlParseResult doc = parseXml(xml);
    // Malformed XML returns null before the manager is touched, so no fonts or styles are
    // half-registered.
    if (!doc.ok) return nullptr;
    Builder builder(manager, custom);
    return builder.document(doc.root);
}

}  // namespace pos::tk
