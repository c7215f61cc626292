// The page's "My levels" and level editor at phone size, driven by touch alone: a shared
// level file chosen in the file chooser is imported and its proof replayed in the page
// (proven), kept over a reload and exported as a download; a new level is made in the
// editor (an element placed by a tap and moved by a drag, the goal dragged under the ball),
// won in test play with a stroke, saved, and after a reload it is listed, proven, and opens
// with the element where it was left.
// The game is asked where its controls are (Module.where) and what they say
// (Module.text), so the steps follow the layout wherever it puts them.
import fs from "node:fs";
import path from "node:path";

// Where a control (its object path) or a point of the world (x, y in world units) is on the
// page, in CSS pixels; null while it is not shown.
function where(p, target) {
  return p.evaluate((t) => {
    if (typeof t === "string") Module.ccall("scribball_where", null, ["string"], [t]);
    else Module.ccall("scribball_where_in_world", null, ["number", "number"], [t.x, t.y]);
    if (!Module.where) return null;
    const box = document.getElementById("canvas").getBoundingClientRect();
    return { x: box.left + Module.where[0] * box.width, y: box.top + Module.where[1] * box.height };
  }, target);
}

function textOf(p, object) {
  return p.evaluate((o) => {
    Module.ccall("scribball_text_of", null, ["string"], [o]);
    return Module.text;
  }, object);
}

const near = (a, b, most) => a && b && Math.hypot(a.x - b.x, a.y - b.y) <= most;

export async function myLevelsOnThePage(kit) {
  const { browser, url, root, shots, PHONE, check, shot, sceneIs, openMyLevels, touchStroke, line } = kit;
  const M = "Canvas/MyLevels/", E = "Editor Canvas/";
  const context = await browser.newContext({ ...PHONE, deviceScaleFactor: 1, acceptDownloads: true });
  const pageErrors = [];
  const open = async () => {
    const p = await context.newPage();
    p.on("pageerror", (e) => pageErrors.push(e.message));
    return p;
  };
  let p = await open();
  // A tap on a control found by its path; false when it is not shown.
  const tap = async (object, settle = 350) => {
    const at = await where(p, object);
    if (at) await p.touchscreen.tap(at.x, at.y);
    await p.waitForTimeout(settle);
    return at !== null;
  };
  const tapWorld = async (x, y) => {
    const at = await where(p, { x, y });
    if (at) await p.touchscreen.tap(at.x, at.y);
    await p.waitForTimeout(350);
  };
  const dragWorld = async (cdp, from, to) => {
    const a = await where(p, from), b = await where(p, to);
    if (a && b) await touchStroke(cdp, line(a, b, 14));
    await p.waitForTimeout(400);
  };
  const noticeIs = (text, timeout = 20000) => p.waitForFunction((t) => {
    Module.ccall("scribball_text_of", null, ["string"], ["Canvas/MyLevels/Notice"]);
    return Module.text === t;
  }, text, { timeout }).then(() => true, () => false);
  const stored = (file) => p.evaluate((f) => {
    try { return Module.FS.stat(f).size > 0; } catch { return false; }
  }, file);

  await p.goto("about:blank");
  await p.goto(url);
  await openMyLevels(p);
  await shot(p, "13a-my-levels-empty");

  // 1. A shared level with its proof (Level 5 and its recorded solution) chosen in the file
  // chooser: imported, its proof replayed in the page, proven.
  const level = JSON.parse(fs.readFileSync(path.join(root, "assets/scenes/Level5.json"), "utf8"));
  const proof = JSON.parse(fs.readFileSync(path.join(root, "assets/solutions/Level5.json"), "utf8"));
  proof.scene = "levels/Ramp";
  const shared = path.join(shots, "Ramp.json");
  fs.writeFileSync(shared, JSON.stringify({ format: "scribball-level", version: 1, name: "Ramp", author: "", scene: level, proof }));
  const importAt = await where(p, M + "ImportButton");
  const [chooser] = await Promise.all([p.waitForEvent("filechooser", { timeout: 5000 }).catch(() => null),
    importAt ? p.touchscreen.tap(importAt.x, importAt.y) : Promise.resolve()]);
  // From the chosen file to the verdict: read, stored, its proof replayed, My levels again.
  const started = Date.now();
  if (chooser) await chooser.setFiles(shared);
  const proven = await noticeIs("Imported “Ramp”, proven.", 60000);
  const took = Date.now() - started;
  await p.waitForTimeout(500);
  await shot(p, "13-my-levels-imported");
  check(chooser !== null && (await stored("/data/levels/Ramp.json")),
    "a level file chosen in the page's file chooser is imported into My levels");
  check(proven && (await textOf(p, M + "Tiles/UserLevel0/Proof")) === "Proven" &&
    (await stored("/data/levels/proofs/Ramp.json")),
    `its proof replayed in the page proves it (${took} ms from the chosen file to the verdict)`);
  await p.evaluate(() => new Promise((r) => { Module.onFlushed = r; Module.scribballFlush(); }));

  // 2. A new level in the editor, by touch: a wall placed by a tap and moved by a drag.
  await tap(M + "Tiles/NewLevel", 600);
  check(await sceneIs(p, "EditorScene"), "the New level tile opens the editor");
  await p.waitForTimeout(400);
  await shot(p, "16-editor-new-level");
  let cdp = await context.newCDPSession(p);
  await tap(E + "Bottom/Palette/wall");
  await tapWorld(-1.5, -1.5);
  const placed = await where(p, "Level View/Wall 1");
  const selected = (await where(p, E + "Bottom/Selection/Delete")) !== null;
  await shot(p, "17-editor-wall-placed");
  check(near(placed, await where(p, { x: -1.5, y: -1.5 }), 4) && selected,
    "a tap on the wall in the palette and one on the field place a wall there, selected");
  await dragWorld(cdp, { x: -1.5, y: -1.5 }, { x: 0.5, y: -1.0 });
  const moved = await where(p, "Level View/Wall 1");
  await shot(p, "18-editor-wall-moved");
  check(near(moved, await where(p, { x: 0.5, y: -1.0 }), 4), "a drag moves the wall to where the finger left it");
  await tap(E + "Bottom/Selection/Done");
  // The goal dragged under the ball, which waits for the first stroke.
  await dragWorld(cdp, { x: 1.5, y: -3.0 }, { x: -1.5, y: -3.0 });
  await tap(E + "Bottom/Selection/Done");

  // 3. Test play: a stroke drawn aside sets the ball falling into the goal; then back.
  await tap(E + "TopBar/Play", 800);
  const playing = await p.evaluate(() => Module.scene);
  check(playing.startsWith("levels/"), `Play test-plays the level (${playing})`);
  cdp = await context.newCDPSession(p);
  await dragWorld(cdp, { x: 0.6, y: 1.0 }, { x: 1.8, y: 0.8 });
  await shot(p, "19a-editor-test-play-stroke");
  const done = "PlayingScreen/Canvas/LevelCompletedWindow/Panel/MenuButton";
  const won = await p.waitForFunction((o) => {
    Module.ccall("scribball_where", null, ["string"], [o]);
    return Module.where !== null;
  }, done, { timeout: 8000 }).then(() => true, () => false);
  await p.waitForTimeout(600);
  await shot(p, "19b-editor-test-play-won");
  check(won, "a stroke sets the ball going and it wins the level in test play");
  // A finish brings the game's full-screen advert, as in the shipped levels: closed first.
  const advert = await p.waitForFunction(() => {
    Module.ccall("scribball_where", null, ["string"], ["Close"]);
    return Module.where !== null;
  }, null, { timeout: 8000 }).then(() => true, () => false);
  if (advert) await tap("Close", 600);
  await tap(won ? done : "PlayingScreen/Canvas/TopBar/MenuButton", 800);
  check(await sceneIs(p, "EditorScene"), "back from test play returns to the editor");
  await shot(p, "20-editor-back-from-test-play");

  // 4. Saved, back to My levels, the page reloaded: the level is listed and opens as left.
  await tap(E + "TopBar/Save");
  await tap(E + "TopBar/Back", 800);
  check(await sceneIs(p, "MenuScene"), "Back leaves the editor for My levels");
  await p.waitForTimeout(400);
  await shot(p, "21-my-levels-with-the-new-level");
  await p.evaluate(() => new Promise((r) => { Module.onFlushed = r; Module.scribballFlush(); }));
  // The page opened again in a new tab: the closed one can no longer step its history.
  await p.close();
  p = await open();
  await p.goto(url);
  await sceneIs(p, "SplashScene", 60000);
  check((await stored("/data/levels/Ramp.json")) && (await stored("/data/levels/My level.json")),
    "the imported level and the new one are still there after a reload");
  await openMyLevels(p);
  await shot(p, "14-my-levels-after-reload");
  const names = [await textOf(p, M + "Tiles/UserLevel0/Name"), await textOf(p, M + "Tiles/UserLevel1/Name")];
  check(names.includes("My level") && names.includes("Ramp"), `My levels lists both (${names.join(", ")})`);
  const mine = names.indexOf("My level"), ramp = names.indexOf("Ramp");
  check((await textOf(p, M + "Tiles/UserLevel" + mine + "/Proof")) === "Proven", "the level won in test play is proven");
  await tap(M + "Tiles/UserLevel" + mine);
  await tap("Canvas/LevelWindow/Panel/EditButton", 800);
  check(await sceneIs(p, "EditorScene"), "its Edit opens the editor");
  await p.waitForTimeout(400);
  await shot(p, "22-editor-reopened");
  check(near(await where(p, "Level View/Wall 1"), await where(p, { x: 0.5, y: -1.0 }), 4),
    "the level opens with the wall where it was moved to");
  await tap(E + "TopBar/Back", 800);
  await sceneIs(p, "MenuScene");
  await p.waitForTimeout(400);

  // 5. Its export is a download.
  await tap(M + "Tiles/UserLevel" + ramp);
  const exportAt = await where(p, "Canvas/LevelWindow/Panel/ExportButton");
  const [download] = await Promise.all([p.waitForEvent("download", { timeout: 5000 }).catch(() => null),
    exportAt ? p.touchscreen.tap(exportAt.x, exportAt.y) : Promise.resolve()]);
  await p.waitForTimeout(300);
  await shot(p, "15-my-levels-exported");
  let exported = null;
  if (download) {
    try { exported = JSON.parse(fs.readFileSync(await download.path(), "utf8")); } catch {}
  }
  check(download !== null && download.suggestedFilename() === "Ramp.json" && exported &&
    exported.format === "scribball-level" && exported.name === "Ramp" && exported.proof,
    "exporting a level in the page downloads its shared level file, with its proof");
  check(pageErrors.length === 0, "no errors on My levels or in the editor" + (pageErrors.length ? ": " + pageErrors.join("; ") : ""));
  fs.rmSync(shared, { force: true });
  await context.close();
}
