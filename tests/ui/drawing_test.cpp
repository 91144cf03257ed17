// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// What the widgets hand the renderer: the UI draw list built each frame, text laid out with the
// shipped fonts, fills, clipping and fades; and bad fonts, pictures and text handled calmly.
#include <algorithm>
#include <fstream>

#include "tests/ui/ui_fixture.h"

using namespace engine;
using skyway::test::UiTest;

namespace {

// The window-pixel bounds and vertex count of everything drawn, per texture.
struct Drawn {
    // Starts inside out, so the first vertex sets both corners. If nothing was drawn the bounds
    // stay infinite, and a comparison with a real edge fails instead of passing by luck.
    UiRect bounds{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    size_t triangles = 0;
};
// Walks each command's index range and looks the vertices up through it, so only vertices a
// command really uses count. With a clip given, only commands with exactly that clip rectangle are
// taken. The bounds are those of the shapes as handed over: nothing here cuts them to the clip.
Drawn drawnIn(const UiDrawList& list, const glm::ivec4* clip = nullptr) {
    Drawn d;
    for (const auto& c : list.commands) {
        if (clip && c.clip != *clip) continue;
        d.triangles += c.indexCount / 3;
        for (uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
            const glm::vec2 p = list.vertices[list.indices[k]].position;
            d.bounds.min = glm::min(d.bounds.min, p);
            d.bounds.max = glm::max(d.bounds.max, p);
        }
    }
    return d;
}

TEST_F(UiTest, ThePanelIsHandedToTheRendererAsOneTexturedBatch) {
    build([](Transform& root) {
        // Centred in a 1280 x 720 window, a 600 x 400 panel spans (1280 - 600) / 2 = 340 to 940
        // across and 160 to 560 up, which are the bounds expected below.
        Image* panel = ui::createPanel(root, "Panel", ui::Place::center({600, 400}));
        ui::createLabel(panel->transform(), "Title", "Skyway", ui::Place::top(80, 20), ui::TextRole::Title);
        ui::createButton(panel->transform(), "Play", "Play", ui::Place::bottom({300, 96}, 30));
    });
    // The renderer holds a pointer to the interface's own list, which is rebuilt in place. That is
    // why the same pointer can be read again after the panel is hidden.
    const UiDrawList* list = game.engine().renderer().uiDrawList();
    ASSERT_EQ(list, &ui().drawList());
    // Shapes and glyphs share the atlas: one draw for the whole panel.
    ASSERT_EQ(list->commands.size(), 1u);
    EXPECT_EQ(list->commands[0].texture, ui().atlas().texture());
    // "Skyway" and "Play" use seven different letters between them (S, k, y, w, a, P, l), so more
    // than six glyphs means that both texts reached the atlas.
    EXPECT_GT(ui().atlas().glyphCount(), 6u);
    const Drawn d = drawnIn(*list);
    EXPECT_NEAR(d.bounds.min.x, 340, 0.5);
    EXPECT_NEAR(d.bounds.max.x, 940, 0.5);
    EXPECT_NEAR(d.bounds.min.y, 160, 0.5);
    EXPECT_NEAR(d.bounds.max.y, 560, 0.5);

    // Hidden panels draw nothing.
    game.world().findByPath("Canvas/Panel")->setActive(false);
    // Switching the panel off doesn't touch the list already built; the next frame builds the
    // empty one.
    game.frames(1);
    EXPECT_TRUE(list->empty());
}

TEST_F(UiTest, TextIsLaidOutWithTheShippedFontAlignedAndWrapped) {
    Text* text = nullptr;
    build([&](Transform& root) {
        text = ui::createLabel(root, "Label", "", ui::Place::center({400, 200}), ui::TextRole::Body, TextAnchor::UpperLeft);
    });
    text->text = "Coins";
    // layout() works from the fields as they are now, so no frame has to run between changing the
    // text and asking.
    const TextLayout one = text->layout();
    EXPECT_EQ(one.lineCount(), 1);
    EXPECT_EQ(one.glyphs.size(), 5u);
    EXPECT_EQ(one.missingGlyphs, 0);
    // Pens are measured from the left edge of the label's rectangle, so left-aligned text starts
    // at 0.
    EXPECT_NEAR(one.glyphs[0].pen.x, 0, 0.01);

    text->text = "Collect every coin before the timer runs out";
    const TextLayout wrapped = text->layout();
    EXPECT_GT(wrapped.lineCount(), 1);
    // The label is 400 wide, and no wrapped line may be wider than that; the half unit allows for
    // rounding.
    EXPECT_LE(wrapped.width(), 400.5f);

    text->alignment = TextAnchor::MiddleRight;
    text->text = "Go";
    const TextLayout right = text->layout();
    // For right-aligned text, the first pen plus the line's width must land on the right edge:
    // 400.
    EXPECT_NEAR(right.lineWidths[0] + right.glyphs[0].pen.x, 400, 1.5);

    // Best fit shrinks the type until the text fits, never below its minimum.
    text->wrap = false;
    // With wrapping off the long title can't break into lines, so shrinking is the only way left
    // to fit. fontSize keeps the size asked for, and renderedFontSize() gives the one chosen.
    text->bestFit = true;
    text->minFontSize = 8;
    text->text = "A title far too long for its little box, even at the smallest size";
    EXPECT_LT(text->renderedFontSize(), text->fontSize);
    EXPECT_GE(text->renderedFontSize(), 8);

    // Accented letters of the translations are in the font; broken UTF-8 draws replacement marks.
    text->bestFit = false;
    text->text = "Réglages Über Ñ";
    EXPECT_EQ(text->layout().missingGlyphs, 0);
    text->text = std::string("ok\xff\xc3");
    // Two letters, one mark for the byte ff that UTF-8 never uses, and one for c3, which starts a
    // sequence that never continues: four glyphs.
    EXPECT_EQ(text->layout().glyphs.size(), 4u);
    // A three-byte sequence cut off after two bytes gives a single mark for the pair, not one for
    // each byte.
    EXPECT_EQ(decodeUtf8("\xe2\x82"), std::u32string(1, U'\uFFFD'));

    // Type is rasterised at the window's scale, so it stays sharp at every size.
    window().resize({2560, 1440});
    // The window doubles from 1280 x 720, and the frame lets the canvas take up the new scale;
    // glyphs are then made at twice the font size.
    game.frames(1);
    EXPECT_EQ(text->layout().pixelSize, int(text->fontSize * 2));
}

TEST_F(UiTest, ImageFillsDrawPartOfTheRectangle) {
    Image* bar = nullptr;
    build([&](Transform& root) { bar = ui::createImage(root, "Bar", ui::Place::center({400, 100}), {0, 1, 0, 1}); });
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        UiRect expected;  // window pixels; the bar spans 440..840 x 310..410
    };
    // Window y grows upwards, so the bottom half of the bar is 310 to 360. A quarter of the 400
    // width is 100: 440 to 540 from the left, 740 to 840 from the right.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::kOriginLeft, 0.25f, {{440, 310}, {540, 410}}},
        {Image::FillMethod::Horizontal, Image::kOriginRight, 0.25f, {{740, 310}, {840, 410}}},
        {Image::FillMethod::Vertical, Image::kOriginBottom, 0.5f, {{440, 310}, {840, 360}}},
        {Image::FillMethod::Horizontal, Image::kOriginLeft, 1.0f, {{440, 310}, {840, 410}}},
        // A quarter turn from the top, clockwise: the top-right quarter.
        {Image::FillMethod::Radial360, 2, 0.25f, {{640, 360}, {840, 410}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.method) << "/" << c.origin << "/" << c.amount);
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->fillAmount = c.amount;
        // The fill fields are plain values read when the list is built, so each case needs a frame
        // before it is measured.
        game.frames(1);
        const Drawn d = drawnIn(ui().drawList());
        EXPECT_NEAR(d.bounds.min.x, c.expected.min.x, 0.5);
        EXPECT_NEAR(d.bounds.min.y, c.expected.min.y, 0.5);
        EXPECT_NEAR(d.bounds.max.x, c.expected.max.x, 0.5);
        EXPECT_NEAR(d.bounds.max.y, c.expected.max.y, 0.5);
    }
    // The bar still has the radial fill of the last case. An amount of 0 must leave no shape at
    // all, not one of zero size.
    bar->fillAmount = 0;
    game.frames(1);
    EXPECT_TRUE(ui().drawList().empty());
    // A fill past the whole turn: more than half a circle still covers the whole rectangle's width.
    bar->fillAmount = 0.75f;
    // Three quarters anticlockwise from the top runs past the left and the bottom and ends at the
    // right, so both side edges are touched.
    bar->fillClockwise = false;
    game.frames(1);
    const Drawn d = drawnIn(ui().drawList());
    EXPECT_NEAR(d.bounds.min.x, 440, 0.5);
    EXPECT_NEAR(d.bounds.max.x, 840, 0.5);
}

TEST_F(UiTest, PicturesKeepTheirAspectWhenAskedAndTintByTheirColour) {
    Image* image = nullptr;
    auto picture = std::make_shared<Texture>();
    picture->width = 200;
    picture->height = 100;
    // Four bytes per pixel, all 255: an opaque white picture of twice its height in width.
    picture->pixels.assign(200 * 100 * 4, 255);
    build([&](Transform& root) {
        image = ui::createImage(root, "Icon", ui::Place::center({400, 400}), {1, 0.5f, 0.25f, 1});
        image->picture = picture;
    });
    // Measures the list afresh at each call, so the same lambda serves before and after the aspect
    // is kept.
    auto bounds = [&] { return drawnIn(ui().drawList()).bounds; };
    EXPECT_EQ(ui().drawList().commands.at(0).texture, picture);
    EXPECT_NEAR(bounds().height(), 400, 0.5) << "stretched over its rectangle";
    image->preserveAspect = true;
    game.frames(1);
    EXPECT_NEAR(bounds().width(), 400, 0.5);
    // The picture is 2:1, so at the full width of 400 it is 200 high, centred on the window's
    // middle at y 360.
    EXPECT_NEAR(bounds().height(), 200, 0.5);
    EXPECT_NEAR(bounds().center().y, 360, 0.5) << "centred in its rectangle";
    // The tint travels in the vertex colours; the shared picture's own pixels need no change.
    EXPECT_EQ(ui().drawList().vertices[0].color, glm::vec4(1, 0.5f, 0.25f, 1));
}

TEST_F(UiTest, ScrollAreasClipTheirContentAndGroupsFadeWholePanels) {
    ScrollRect* row = nullptr;
    CanvasGroup* group = nullptr;
    build([&](Transform& root) {
        row = ui::createScrollArea(root, "Row", ui::Place::center({400, 150}), {1000, 0});
        ui::createImage(row->content->transform(), "Wide", ui::Place::fill(), {1, 0, 0, 1});
        group = row->gameObject().addComponent<CanvasGroup>();
    });
    // Left, bottom, width and height in window pixels: 640 - 200 = 440 and 360 - 75 = 285 for a
    // 400 x 150 area at the window's centre.
    const glm::ivec4 clip{440, 285, 400, 150};
    const auto& list = ui().drawList();
    ASSERT_EQ(list.commands.size(), 2u) << "the area's own backdrop, then its clipped content";
    EXPECT_EQ(list.commands[1].clip, clip);
    // All zeros on a command means it isn't clipped, as the backdrop is drawn outside the area's
    // own clip.
    EXPECT_EQ(list.commands[0].clip, glm::ivec4(0));

    group->alpha = 0.5f;
    game.frames(1);
    // The group sits on the area itself, so it fades both backdrop and content. The check is an
    // upper limit because a shape may be translucent already; the opaque red image comes out at
    // one half.
    for (const UiVertex& v : list.vertices) EXPECT_LE(v.color.a, 0.5f + 1e-5f);
    group->alpha = 0;
    game.frames(1);
    EXPECT_TRUE(list.empty()) << "fully faded shapes are left out";

    // A group that isn't interactable takes no drags either.
    group->alpha = 1;
    group->interactable = false;
    game.frames(1);
    // The content is 1000 wide in a window of 400, so there is room to scroll by 200; only the
    // group holds it still.
    drag(middle(*row), middle(*row) - glm::vec2(200, 0));
    EXPECT_FLOAT_EQ(row->content->anchoredPosition.x, 0);
}

TEST_F(UiTest, MeshModifiersRewriteTheVertexColoursOfText) {
    struct Gradient : MeshModifier {
        // Vertices come four to a glyph, so i % 4 gives the corner: the first two of each glyph
        // turn red and the last two blue.
        void modifyMesh(std::vector<UiVertex>& vertices) override {
            for (size_t i = 0; i < vertices.size(); ++i) vertices[i].color = i % 4 < 2 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1);
        }
    };
    struct Broken : MeshModifier {
        // Leaves seven of the eight vertices, which no longer make whole glyphs. The text must
        // then be dropped from the list with an error, since indices for two full glyphs would
        // reach past the end.
        void modifyMesh(std::vector<UiVertex>& vertices) override { vertices.pop_back(); }
    };
    Text* text = nullptr;
    build([&](Transform& root) {
        text = ui::createLabel(root, "Label", "Hi", ui::Place::center({400, 100}));
        text->gameObject().addComponent<Gradient>();
    });
    const auto& list = ui().drawList();
    ASSERT_EQ(list.vertices.size(), 8u) << "four corners per glyph";
    EXPECT_EQ(list.vertices[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(list.vertices[3].color, glm::vec4(0, 0, 1, 1));

    // Emptied first, so that the errors counted below come from the broken modifier alone.
    game.console().clear();
    text->gameObject().addComponent<Broken>();
    game.frames(1);
    EXPECT_TRUE(list.empty());
    EXPECT_GE(errors(), 1);
}

TEST_F(UiTest, MissingOrBadFontsAndPicturesGiveOneErrorAndTheGameGoesOn) {
    Text* text = nullptr;
    Image* picture = nullptr;
    build([&](Transform& root) {
        text = ui::createLabel(root, "Label", "Hello", ui::Place::center({400, 100}));
        text->font = "NoSuchFace";
        picture = ui::createImage(root, "Picture", ui::Place::center({100, 100}, {0, 200}), {1, 1, 1, 1});
        picture->texture = "../outside.png";
    });
    // Several frames, because a failed load that was tried and reported again each frame would
    // show only after the first.
    game.frames(3);
    EXPECT_EQ(errors(), 2) << "one per bad font and picture, not one per frame";
    EXPECT_EQ(text->layout().glyphs.size(), 5u) << "drawn in the default font";
    EXPECT_EQ(picture->currentTexture(), nullptr);
    EXPECT_FALSE(ui().drawList().empty());
    // A new name is a new attempt, so it adds one error of its own to the two before, again just
    // once over two frames.
    picture->texture = "sounds";  // a folder, not a picture
    game.frames(2);
    EXPECT_EQ(errors(), 3);

    // Files that aren't fonts are refused with the reason.
    skyway::test::TempFolder folder;
    // Each stream is a temporary that closes at the end of its statement, so the file is fully
    // written before it is loaded.
    std::ofstream(folder / "Broken.ttf") << "not a font at all, just words";
    // Three bytes, shorter than even the four-byte tag that opens a font file.
    std::ofstream(folder / "Tiny.ttf") << "ttf";
    for (const char* name : {"Broken.ttf", "Tiny.ttf", "Missing.ttf"}) {
        std::string error;
        EXPECT_EQ(Font::load(folder / name, error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    std::string error;
    // The counterpart to the refusals: a shipped font loads through the same call. The path starts
    // at the source folder, so the working directory doesn't matter.
    EXPECT_NE(Font::load(std::filesystem::path(SKYWAY_SOURCE_DIR) / "assets/fonts/DejaVuSans-Bold.ttf", error), nullptr) << error;
}

}  // namespace
