// What a screen reader reads of a page in Chromium: the accessibility tree that Chromium hands
// the platform's screen readers, through the DevTools protocol.
'use strict';

// `run(session)` with a DevTools session of the page, detached afterwards.
async function withSession(page, run) {
  const session = await page.createCDPSession();
  try {
    return await run(session);
  } finally {
    await session.detach();
  }
}

function property(node, name) {
  const found = (node.properties || []).find((entry) => entry.name === name);
  return found ? found.value.value : undefined;
}

function valueOf(field) { return field && field.value !== undefined ? field.value : undefined; }

// The placeholder that Chromium computed for the node (the platform's screen readers get it as
// the field's placeholder; the protocol lists it among the name's sources).
function placeholderOf(node) {
  const sources = node.name && node.name.sources || [];
  const source = sources.find((entry) => entry.type === 'placeholder' && entry.value);
  return source ? source.value.value : undefined;
}

// The node as a screen reader sees it.
function describe(node) {
  return {
    role: valueOf(node.role),
    name: valueOf(node.name),
    value: valueOf(node.value),
    placeholder: placeholderOf(node),
    multiline: property(node, 'multiline'),
    focusable: property(node, 'focusable') === true,
    live: property(node, 'live'),
  };
}

// The focused node: role, name, value, placeholder, multiline, and its bounds in CSS pixels of
// the viewport; null when nothing is focused.
function focusedNode(page) {
  return withSession(page, async (session) => {
    const {nodes} = await session.send('Accessibility.getFullAXTree');
    // The page itself counts as focused too, while one of its elements holds the focus.
    const node = nodes.find(
        (candidate) => !candidate.ignored && property(candidate, 'focused') &&
            valueOf(candidate.role) !== 'RootWebArea');
    if (!node) return null;
    const {model} = await session.send('DOM.getBoxModel', {backendNodeId: node.backendDOMNodeId});
    const [x, y] = model.border;
    return {...describe(node), bounds: {x, y, width: model.width, height: model.height}};
  });
}

// How many text boxes the tree shows (a hidden one is not in it).
function textBoxCount(page) {
  return withSession(page, async (session) => {
    const {nodes} = await session.send('Accessibility.getFullAXTree');
    return nodes.filter((node) => !node.ignored && valueOf(node.role) === 'textbox').length;
  });
}

// Every live region of the page: how it speaks, and the texts it holds now, in order.
function liveRegions(page) {
  return withSession(page, async (session) => {
    const {nodes} = await session.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const texts = (node) => {
      if (valueOf(node.role) === 'StaticText') return [valueOf(node.name)];
      return (node.childIds || []).flatMap((id) => byId.has(id) ? texts(byId.get(id)) : []);
    };
    return nodes.filter((node) => !node.ignored && property(node, 'live'))
        .map((node) => ({...describe(node), texts: texts(node)}));
  });
}

module.exports = {focusedNode, liveRegions, textBoxCount};
