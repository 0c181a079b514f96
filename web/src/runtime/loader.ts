// The script loader. Every other script of a document is loaded with `async`
// and so runs in any order; each one pushes [name, dependencies, factory]
// onto `self.__lexivane` instead of running at once. The loader runs a
// factory as soon as every module it depends on has been defined, whether
// the loader itself arrived first or last. It never fetches a script: every
// script a document runs is named in that document. A script's own name is
// defined once it has run, so that others can wait for it by name (as the
// runtime waits for the compatibility script).
type Require = (id: string) => unknown;
type Define = (id: string, exports: unknown) => void;
type Item = [name: string, deps: string[], factory: (require: Require, define: Define) => void];

interface LoaderGlobal {
  __lexivane?: Item[];
}

const scope = self as unknown as LoaderGlobal;
const modules = new Map<string, unknown>();
const pending: Item[] = [];

const requireModule: Require = (id) => {
  if (!modules.has(id)) throw new Error(`module ${id} is not defined`);
  return modules.get(id);
};
const define: Define = (id, exports) => {
  modules.set(id, exports);
};

function drain() {
  for (let progress = true; progress;) {
    progress = false;
    for (let i = 0; i < pending.length; i++) {
      const [name, deps, factory] = pending[i];
      if (!deps.every((dep) => modules.has(dep))) continue;
      pending.splice(i, 1);
      progress = true;
      try {
        factory(requireModule, define);
        if (!modules.has(name)) modules.set(name, {});
      } catch (error) {
        console.error(`Script ${name} failed:`, error);
      }
      break;
    }
  }
}

const queue = scope.__lexivane ?? [];
pending.push(...queue.splice(0));
queue.push = (...items: Item[]) => {
  pending.push(...items);
  drain();
  return 0;
};
scope.__lexivane = queue;
drain();

export {};
